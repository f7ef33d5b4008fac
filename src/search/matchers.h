// The four name matchers and the kinds of search that use them. Each matcher
// compares a parish's 45-character name field, as stored, with the
// upper-cased query as unsigned bytes and returns 0 for a match. The exact
// and start-of-name matchers also order: positive when the query sorts after
// the name, negative when before.
#pragma once

using MatchFn = int (*)(const char* name, const char* query);

enum class SearchType { exact = 1, substring = 2, start = 3, soundex = 4 };

// The name's text equals the query and is followed by two spaces (a position
// at or past the end of the field counts as padding).
int match_exact_name(const char* name, const char* query);

// The query occurs anywhere in the field, padding included.
int match_substring(const char* name, const char* query);

// The name begins with the query.
int match_name_start(const char* name, const char* query);

// The name and the query have the same Soundex code.
int match_soundex(const char* name, const char* query);

MatchFn matcher_for(SearchType type);

// Upper-cases a to z in place, every other byte staying: how a typed query
// is made comparable with the upper-case names of the gazetteer.
void upcase(char* text);

// The exact and start-of-name searches use the binary search of the sorted
// file; the others read the whole file.
bool is_indexed(SearchType type);
