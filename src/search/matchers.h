// The four name matchers. Each matcher
// compares a parish's 45-character name field, as stored, with the
// upper-cased query as unsigned bytes and returns 0 for a match. The exact
// and start-of-name matchers also order: positive when the query sorts after
// the name, negative when before.
#pragma once

using MatchFn = int (*)(const char* name, const char* query);

// The longest query that a person can type, at the program's prompts and on
// the tool's command line.
constexpr int MAX_QUERY_LENGTH = 99;

// The name's text equals the query and is followed by two spaces (a position
// at or past the end of the field counts as padding).
int match_exact_name(const char* name, const char* query);

// The query occurs anywhere in the field, padding included.
int match_substring(const char* name, const char* query);

// The name begins with the query.
int match_name_start(const char* name, const char* query);

// The name and the query have the same Soundex code.
int match_soundex(const char* name, const char* query);

// Upper-cases a to z in place, every other byte staying: how a typed query
// is made comparable with the upper-case names of the gazetteer.
void upcase(char* text);
