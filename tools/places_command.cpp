/*
 * Takes one run from the checked options to the exit status: the output name is vetted, the tree
 * is read into memory, the two tables are located, the output is opened, and answer_places then
 * works on the tree's bytes. The output has to be open before the answer is made, because the
 * gedcom format writes to it during that call. Messages and warnings go to standard error through
 * report, apart from the answer itself. A fault returns before finish_whole_file, so an unfinished
 * answer is not renamed over FILE.
 */
#include "places_command.h"

#include <cstdio>

#include "answer_commands.h"
#include "files/exit_status.h"
#include "files/file_input.h"
#include "files/loaded_module.h"
#include "files/standard_output.h"
#include "files/whole_file.h"
#include "map_files/map_sources.h"
#include "texts/shown_text.h"
#include "tree_answers/places_answer.h"

namespace {

// The table of the spellings, county forms and countries that place texts
// are read with, found where the county names are.
constexpr const char* PLACE_NAME_FILE = "place-names.tsv";

const char* const PLACES_HELP =
    "Usage: velmoran-gazetteer places [OPTION]... TREE.ged\n"
    "\n"
    "Finds the parish of every place of the family tree TREE.ged (a GEDCOM\n"
    "file of version 5.5, 5.5.1 or 7.0; - for standard input): each PLAC of\n"
    "an event of a person or a family, read at its commas, the county and\n"
    "country it names narrowing the parishes, the names compared in one\n"
    "spelling (ST and SAINT, hyphens and spaces, ...). Each distinct place is\n"
    "found (one parish), differs (found, but the MAP that the file gives\n"
    "lies more than 5 km from it), ambiguous (several parishes, listed), not\n"
    "found (with up to three suggestions), no position (its parish has no\n"
    "grid position) or outside (it names another country).\n"
    "\n"
    "Options:\n"
    "  --file PATH        the gazetteer (default parish.dat here)\n"
    "  --format FORMAT    text (a row per place, the default), csv, json,\n"
    "                     geojson (a feature per parish found), geojsonseq\n"
    "                     (GeoJSON text sequence, RFC 8142), svg (a map of\n"
    "                     the parishes found, each dot as large as its\n"
    "                     events) or gedcom (TREE.ged as it is, with a MAP,\n"
    "                     LATI and LONG under each place found that has\n"
    "                     none)\n"
    "  --output FILE      write the answer to FILE, never to TREE.ged itself\n"
    "                     (default standard output)\n"
    "  --title TEXT       the title of the svg map\n"
    "  --km               distances from the file's MAP in kilometres\n"
    "  --miles            ... in miles (the default)\n"
    "  --help             this text\n"
    "\n"
    "Exit status: 0 every place found, 1 a place not found, or a tree or\n"
    "file at fault, 2 a wrong command line.\n";

// Hands back the status it was given, so that a caller can say the fault and return in one
// statement. The message is an argument of %s, so a percent sign in a file name is printed as it
// is.
int report(int status, const std::string& message) {
  print_error("velmoran-gazetteer: %s\n", message.c_str());
  return status;
}

// The tree's name as the answer's title gives it: the file's own name
// without its folders.
std::string tree_name(const std::string& path) {
  if (path == "-") return "standard input";
  // Cuts after the last slash: "trees/old/family.ged" gives "family.ged", and a path without a
  // slash is kept whole.
  size_t slash = path.find_last_of('/');
  return shown_text(slash == std::string::npos ? path : path.substr(slash + 1));
}

// Standard input is read under the bounds of TextBounds, a named file by read_whole_file. On false
// the caller looks at too_many_bytes first and at error otherwise.
bool read_tree(const std::string& path, FileInput* input) {
  if (path == "-") return read_text_input(path, TextBounds{}, input);
  return read_whole_file(path, input);
}

// The refusal of a symbolic link, or the reason why FILE cannot be
// written, said.
int output_fault(const CommandOptions& options, const std::string& link,
                 const std::string& error) {
  const std::string out = shown_text(options.output);
  // An empty link selects the plain message with the reason; otherwise the link is named and error
  // is not used.
  return report(STATUS_FAULT,
                link.empty() ? out + ": cannot write: " + error
                             : out + ": not written: the symbolic link " +
                                   shown_text(link) +
                                   " is another user's, in a sticky folder "
                                   "that anyone may write");
}

}  // namespace

std::string places_help() {
  return PLACES_HELP + std::string(lon_lat_help_note());
}

int places_command(const CommandOptions& options) {
  // Read without a check, so the command line must already have been found to hold an operand.
  const std::string& path = options.operands[0];
  const std::string label = path == "-" ? "standard input" : shown_text(path);
  if (!options.output.empty()) {
    const std::string out = shown_text(options.output);
    // Done before the tree is read, so that a refused name costs no reading. For "-" the input is
    // compared as /dev/stdin, since "-" itself names no file.
    switch (refuse_output(options.output, path == "-" ? "/dev/stdin" : path)) {
      case OutputRefusal::NOT_REGULAR:
        return report(STATUS_FAULT,
                      out + ": not written: it is not a regular file");
      case OutputRefusal::IS_INPUT:
        // Naming the tree as its own output counts as a wrong command line, status 2, while an
        // output that is not a regular file is a fault, status 1.
        return report(STATUS_USAGE,
                      out + ": not written: it is the tree being read");
      case OutputRefusal::NONE:
        break;
    }
  }
  FileInput input;
  if (!read_tree(path, &input)) {
    return report(STATUS_FAULT, input.too_many_bytes
                                    ? label + ": more than " +
                                          std::to_string(STANDARD_INPUT_BYTES) +
                                          " bytes"
                                    : label + ": cannot read: " + input.error);
  }
  // The two places where the tables are looked for: beside the gazetteer and in the installed data
  // folder.
  const DataPlaces data = {options.file, installed_data_folder()};
  PlacesRequest request;
  request.gazetteer = options.file;
  request.county_table = found_data_file(data, COUNTY_FILE);
  request.name_table = found_data_file(data, PLACE_NAME_FILE);
  // An empty path means that the table was not found. The request already holds such a path at
  // this point, so this check must come before answer_places. The first missing table ends the
  // run, and a second one is not named.
  for (const char* table : {COUNTY_FILE, PLACE_NAME_FILE}) {
    if (found_data_file(data, table).empty()) {
      report(STATUS_FAULT, std::string(table) +
                               ": not found beside the gazetteer nor in " +
                               shown_text(data.data_dir));
      report_missing_gazetteer(options);
      return STATUS_FAULT;
    }
  }
  request.tree_name = tree_name(path);
  request.format = options.places_format;
  request.unit = options.unit;
  // --output goes through a temporary file, renamed only once the answer
  // is whole; the tree given back is written as it is made, to it or to
  // standard output, so that a large tree is never held twice.
  WholeFile file;
  if (!options.output.empty()) {
    WholeFilePolicy policy;
    policy.refuse_unwritable = true;
    std::string error;
    if (!open_whole_file(options.output, policy, &file, &error)) {
      return output_fault(options, file.refused_link, error);
    }
  }
  // Without --output the WholeFile stays unopened, and its stream must not be used.
  std::FILE* out = options.output.empty() ? stdout : file.file;
  // Set for gedcom alone, the format whose answer is written while it is being made.
  if (options.places_format == PlacesFormat::gedcom) request.out = out;
  std::vector<std::string> warnings;
  // Only the svg map needs map sources. Their warnings are gathered here and said later, together
  // with those of the answer.
  if (options.places_format == PlacesFormat::svg) {
    request.map = find_map_sources(data, options.title, "", &warnings);
    // Holds options by reference, which is sound because request is local and options outlives
    // this call.
    request.add_map_areas = [&options](Answer* map) {
      add_county_areas(options.file, map);
    };
  }
  PlacesResult result = answer_places(input.content, request);
  input.content = std::string();  // the tree's bytes are no longer needed
  if (result.status == PlacesStatus::bad_tree) {
    return report(STATUS_FAULT, label + ": " + result.message);
  }
  // Unlike a bad tree, this fault is followed by report_missing_gazetteer, as for a missing table
  // above.
  if (result.status == PlacesStatus::file_fault) {
    report(STATUS_FAULT, result.message);
    report_missing_gazetteer(options);
    return STATUS_FAULT;
  }
  // The two fault statuses have returned above, so whatever else is not all_found ends as "a place
  // not found".
  int status =
      result.status == PlacesStatus::all_found ? STATUS_DONE : STATUS_NOT_FOUND;
  warnings.insert(warnings.end(), result.warnings.begin(),
                  result.warnings.end());
  for (const std::string& warning : warnings) {
    // The status passed here is dropped: a warning leaves the exit status as it was.
    report(STATUS_DONE, "warning: " + warning);
  }
  // Uses the same stream as request.out, so anything in body follows what was already written
  // there. The count written is not looked at here; the calls below decide whether the output is
  // at fault.
  std::fwrite(result.body.data(), 1, result.body.size(), out);
  if (options.output.empty()) {
    return check_standard_output("velmoran-gazetteer", status, STATUS_FAULT);
  }
  std::string error;
  // The last step, since it puts the finished file in place. A failure here replaces the status
  // even when every place was found. No link is passed, as a refused one was reported at opening.
  if (!finish_whole_file(&file, &error))
    return output_fault(options, "", error);
  return status;
}
