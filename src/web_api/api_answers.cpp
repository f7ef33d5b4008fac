/*
 * Answers the web API: a request's path and parameters become an AnswerRequest, the gazetteer is
 * asked, and the result goes out as a WebResponse. api_answer leads: it refuses unknown paths and
 * parameters, sends the code list and the single cell to functions of their own, and reads the
 * rest with read_values. checked_answer then runs the query between two looks at the file's
 * version. Last, the status picks an error, a list of candidates or formatted_answer, which calls
 * the chosen format's writer. without_server_paths takes the server's folders out of file faults.
 */
#include "web_api/api_answers.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "answers/answer_query.h"
#include "answers/grid_width.h"
#include "answers/json_text.h"
#include "answers/json_writer.h"
#include "answers/output_format.h"
#include "base/number_text.h"
#include "cell_answers/map_areas.h"
#include "cell_answers/neighbour_query.h"
#include "map_files/map_sources.h"
#include "search/search_kind.h"

namespace {

// Answers of more rows than this are written as they are sent.
constexpr size_t STREAMED_ROWS = 2000;

// Every parameter that a path takes; any other is refused.
struct ApiPath {
  const char* path;
  std::vector<std::string> parameters;
};

const ApiPath API_PATHS[] = {
    {"/api/find", {"name", "kind", "county", "format", "extent", "size"}},
    {"/api/near",
     {"name", "at", "county", "pick", "radius", "unit", "sorted", "format",
      "extent", "size"}},
    {"/api/distance",
     {"a", "b", "county_a", "county_b", "pick_a", "pick_b", "unit", "format",
      "extent", "size"}},
    {"/api/chapman", {}},
    {"/api/neighbours",
     {"name", "at", "county", "pick", "unit", "format", "extent", "size"}},
    {"/api/cell", {"x", "y"}},
};

// Compares the whole path, so "/api/find/" is not "/api/find". The pointer is into the static
// table and stays valid.
const ApiPath* api_path(const std::string& path) {
  for (const ApiPath& p : API_PATHS) {
    if (path == p.path) return &p;
  }
  return nullptr;
}

// A JSON object of string members, in order, as the tool writes JSON.
std::string json_object(
    const std::vector<std::pair<std::string, std::string>>& members) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : members) {
    json_member(&out, 2, key.c_str(), &first);
    append_json_string(&out, value);
  }
  return out + "\n}\n";
}

WebResponse json_response(int status, std::string body) {
  WebResponse response;
  response.status = status;
  response.headers.emplace_back("Content-Type", "application/json");
  response.body = std::move(body);
  return response;
}

// The values of one request, read from its parameters.
struct ApiValues {
  AnswerRequest request;
  // Set to JSON from the start, so a request without format has one; read_values makes it null
  // only when it also returns false.
  const OutputFormat* format = &output_format(AnswerFormat::json);
  MapView view;  // of a map: the part of the grid shown and its size
};

std::string list_of(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text.empty() ? "none" : text;
}

bool known_parameters(const ApiPath& path, const QueryParams& params,
                      std::string* error) {
  // Only names are checked, and the first unknown one ends the reading; values are left to
  // read_values and cell_answer. For /api/chapman, whose list is empty, the message ends in "takes
  // none)".
  for (const auto& [name, value] : params.pairs) {
    bool known = false;
    for (const std::string& p : path.parameters) known = known || p == name;
    if (!known) {
      *error = "unknown parameter '" + name + "' (" + path.path + " takes " +
               list_of(path.parameters) + ")";
      return false;
    }
  }
  return true;
}

// A county code as the records hold them: three letters, in any case.
bool read_county(const QueryParams& params, const std::string& county,
                 NameChoice* choice, std::string* error) {
  const std::string* c = params.find(county);
  if (c == nullptr) return true;
  // The loop runs over every character, but a wrong length has already made `letters` false and
  // nothing sets it back. "Dev" passes, "DE" and "D3V" do not.
  bool letters = c->size() == 3;
  for (char letter : *c) {
    letters = letters && ((letter >= 'A' && letter <= 'Z') ||
                          (letter >= 'a' && letter <= 'z'));
  }
  if (!letters) {
    *error = county + " " + quoted(*c) + ": not a county code of three letters";
    return false;
  }
  choice->county = county_code(*c);
  return true;
}

bool read_choice(const QueryParams& params, const std::string& county,
                 const std::string& pick, NameChoice* choice,
                 std::string* error) {
  if (!read_county(params, county, choice, error)) return false;
  if (const std::string* p = params.find(pick)) {
    if (!pick_number(p->c_str(), &choice->pick)) {
      *error = pick + " " + quoted(*p) + ": not a number from 1 up";
      return false;
    }
  }
  return true;
}

bool required(const QueryParams& params, const std::string& name,
              std::string* value, std::string* error) {
  // Only the presence counts here: a value that is empty is not refused but passed on to the
  // caller.
  const std::string* given = params.find(name);
  if (given == nullptr) {
    *error = "parameter '" + name + "' is needed";
    return false;
  }
  *value = *given;
  return true;
}

// The view that a page asks of a map it moves and zooms: only a map has
// one.
bool read_view(const QueryParams& params, const OutputFormat& format,
               MapView* view, std::string* error) {
  const std::string* extent = params.find("extent");
  const std::string* size = params.find("size");
  if ((extent != nullptr || size != nullptr) &&
      format.format != AnswerFormat::svg) {
    *error = std::string(extent != nullptr ? "'extent'" : "'size'") +
             " is for a map: give it with format=svg";
    return false;
  }
  // A missing parameter leaves its part of the view alone. The size is read only after the extent
  // succeeded, so `error` holds the first fault.
  return (extent == nullptr || map_extent(*extent, view, error)) &&
         (size == nullptr || map_size(*size, view, error));
}

// The format comes first because read_view needs it. Then each kind of path fills the request;
// what is neither find, near nor neighbours is read as a distance, so a new path needs its own
// branch here or, as chapman and cell have, its own exit in api_answer. On false, `error` is set
// and the values may be half filled.
bool read_values(const std::string& path, const QueryParams& params,
                 ApiValues* values, std::string* error) {
  AnswerRequest& request = values->request;
  if (const std::string* f = params.find("format")) {
    values->format = output_format_named(*f);
    if (values->format == nullptr) {
      *error = "format " + quoted(*f) + ": not one of " + output_format_names();
      return false;
    }
  }
  if (!read_view(params, *values->format, &values->view, error)) return false;
  std::string name;
  if (path == "/api/find") {
    request.kind = AnswerKind::find;
    if (!required(params, "name", &name, error)) return false;
    request.names.push_back(name);
    if (const std::string* k = params.find("kind")) {
      const SearchKind* kind = search_kind_named(k->c_str());
      if (kind == nullptr) {
        *error = "kind " + quoted(*k) +
                 ": not one of exact, start, substring, soundex";
        return false;
      }
      request.type = kind->type;
    }
    // Find has no pick, so only the county is read; the choice is pushed even when empty, to stand
    // beside the one name.
    NameChoice choice;
    if (!read_county(params, "county", &choice, error)) return false;
    request.choices.push_back(choice);
    return true;
  }
  if (!read_unit(params, &request.unit, error)) return false;
  if (path == "/api/near" || path == "/api/neighbours") {
    const bool near = path == "/api/near";
    request.kind = near ? AnswerKind::near : AnswerKind::neighbours;
    const std::string* at = params.find("at");
    if (at != nullptr) {
      // As near --at: a map reference or latitude,longitude in place of a
      // name, with no parish to choose.
      if (params.find("name") != nullptr) {
        *error = "give 'name' or 'at', not both";
        return false;
      }
      if (params.find("county") != nullptr || params.find("pick") != nullptr) {
        *error =
            "'at' names a position, with no parish to choose by county "
            "or pick";
        return false;
      }
      request.at = *at;
    } else if (!required(params, "name", &name, error)) {
      *error = "parameter 'name' or 'at' is needed";
      return false;
    }
    // Only near takes a radius. It is kept as text, since reading it needs the unit and the grid's
    // width.
    if (near && !required(params, "radius", &request.radius, error)) {
      return false;
    }
    // With `at` no name is pushed and `names` stays empty, which later code has to allow for; the
    // choice pushed below is then an empty one, since county and pick were refused above.
    if (at == nullptr) request.names.push_back(name);
    NameChoice choice;
    if (!read_choice(params, "county", "pick", &choice, error)) return false;
    request.choices.push_back(choice);
    if (const std::string* s = params.find("sorted")) {
      if (*s != "0" && *s != "1") {
        *error = "sorted " + quoted(*s) + ": not 0 or 1";
        return false;
      }
      request.sorted = *s == "1";
    }
    return true;
  }
  request.kind = AnswerKind::distance;
  std::string second;
  if (!required(params, "a", &name, error) ||
      !required(params, "b", &second, error)) {
    return false;
  }
  // Index 0 belongs to a and index 1 to b in both lists; ambiguous_parameter relies on it.
  request.names = {name, second};
  NameChoice first_choice, second_choice;
  if (!read_choice(params, "county_a", "pick_a", &first_choice, error) ||
      !read_choice(params, "county_b", "pick_b", &second_choice, error)) {
    return false;
  }
  request.choices = {first_choice, second_choice};
  return true;
}

// The parameter whose name is ambiguous: of a distance, the first name
// unless its own choice settles it.
std::string ambiguous_parameter(const AnswerRequest& request,
                                const AnswerResult& result) {
  if (request.kind != AnswerKind::distance) return "name";
  std::string first;
  std::string error;
  name_query(request.names[0], &first, &error);
  bool first_named =
      !result.candidates.empty() && trimmed(result.candidates[0].name) == first;
  std::string second;
  name_query(request.names[1], &second, &error);
  if (!first_named) return "b";
  // From here on the candidates bear the first name. If the second name is another, they can only
  // be for a; if both are the same, the choice made for a has to decide.
  if (first != second) return "a";
  const NameChoice choice = request_choice(request, 0);
  // A pick settles a by itself, so b must be the open one.
  if (choice.pick > 0) return "b";
  // A candidate from outside the county chosen for a cannot be meant for a, so the list is b's:
  // with county_a=DEV a candidate of CON gives "b".
  for (const Parish& parish : result.candidates) {
    if (!choice.county.empty() && trimmed(parish.county) != choice.county) {
      return "b";
    }
  }
  return "a";
}

WebResponse candidates_response(const AnswerRequest& request,
                                const AnswerResult& result) {
  // The parameter decides which pair of names the advice uses: "b" leads to county_b and pick_b.
  // The list goes out with status 200, not as an error.
  std::string parameter = ambiguous_parameter(request, result);
  bool second = parameter == "b";
  std::string county = request.kind == AnswerKind::distance
                           ? (second ? "county_b" : "county_a")
                           : "county";
  std::string pick = request.kind == AnswerKind::distance
                         ? (second ? "pick_b" : "pick_a")
                         : "pick";
  std::string out = "{";
  bool first = true;
  json_member(&out, 2, "command", &first);
  append_json_string(&out, answer_kind_name(request.kind));
  json_member(&out, 2, "query", &first);
  append_json_string(&out, result.answer.query);
  json_member(&out, 2, "parameter", &first);
  append_json_string(&out, parameter);
  json_member(&out, 2, "candidates", &first);
  out += "[";
  // The number shown is the candidate's place in the list from 1, the value to send back as pick,
  // so the candidates must be written in the order they came.
  int32_t number = 1;
  for (const Parish& parish : result.candidates) {
    out += number == 1 ? "\n    {" : ",\n    {";
    bool first_member = true;
    json_parish_members(&out, 6, parish, nullptr, &first_member);
    json_record_member(&out, 6, parish, &first_member);
    json_member(&out, 6, "pick", &first_member);
    append_json_whole(&out, number++);
    out += "\n    }";
  }
  out += result.candidates.empty() ? "]" : "\n  ]";
  json_member(&out, 2, "choose", &first);
  append_json_string(&out,
                     "Choose one with " + county + "=CODE or " + pick + "=N.");
  json_member(&out, 2, "message", &first);
  append_json_string(&out, result.message);
  return json_response(200, out + "\n}\n");
}

void replace_all(std::string* text, const std::string& from,
                 const std::string& to) {
  // An empty text would be found at every position and the loop would not end.
  if (from.empty()) return;
  // The search goes on behind the replacement, so a `to` that contains `from` is not replaced
  // again.
  for (size_t at = text->find(from); at != std::string::npos;
       at = text->find(from, at + to.size())) {
    text->replace(at, from.size(), to);
  }
}

// An answer that found nothing still says what was asked: its command, the
// name and, of a near, the radius, as an answer that lists nothing does.
void label_unanswered(const AnswerRequest& request, AnswerResult* result) {
  if (result->answered) return;
  Answer& answer = result->answer;
  answer.kind = request.kind;
  answer.unit = request.unit;
  std::string error;
  if (answer.query.empty() && !request.names.empty()) {
    name_query(request.names[0], &answer.query, &error);
  }
  double widest_km = 0;
  Radius radius;
  // The grid's width is worked out first because read_radius takes it. If either step fails, the
  // radius stays as it was and the error is dropped, as this only labels the answer.
  if (request.kind == AnswerKind::near &&
      grid_width_km(request.grid, &widest_km, &error) &&
      read_radius(request.radius, request.unit, widest_km, &radius, &error)) {
    answer.radius = radius.given;
    answer.radius_km = radius.km;
  }
}

std::string file_name(const AnswerRequest& request, const Answer& answer,
                      const OutputFormat& format) {
  // The stem is the command, each name that name_query can read and the county of the centre,
  // joined by "-". The extension is added after safe_file_name has cut the stem, so a long name
  // does not lose it.
  std::string stem = answer_kind_name(request.kind);
  for (const std::string& name : request.names) {
    std::string query;
    std::string error;
    if (name_query(name, &query, &error)) stem += "-" + query;
  }
  if (answer.has_centre && (request.kind == AnswerKind::near ||
                            request.kind == AnswerKind::neighbours)) {
    stem += "-" + std::string(answer.centre.county);
  }
  return safe_file_name(stem) + "." + format.file_extension;
}

// `cells`, when given, bring the county areas and colours of a map.
WebResponse formatted_answer(const WebSite& site, const ApiValues& values,
                             const GazetteerCells* cells,
                             AnswerResult* result) {
  const AnswerRequest& request = values.request;
  const OutputFormat& format = *values.format;
  // The text report is the tool's, whose heading needs a centre.
  if (format.format != AnswerFormat::text) label_unanswered(request, result);
  // A format can be known by name and still have no writer in this build; without this test the
  // calls below would go through a null pointer.
  if (format.writer == nullptr) {
    return error_response(400,
                          std::string("format ") + format.name +
                              ": this server was built without what it needs");
  }
  if (format.format == AnswerFormat::svg) {
    // The land and the county names as the files are now; a fault of
    // theirs leaves their part out, as the tool's map does.
    result->answer.map = find_map_sources({site.gazetteer, site.data_dir}, "",
                                          "", &result->answer.warnings);
    // Must follow the assignment above, which replaces the whole map and would take the view with
    // it.
    result->answer.map.view = values.view;
    std::string error;
    if (cells != nullptr &&
        !add_kept_map_areas(*cells, &result->answer, &error)) {
      result->answer.warnings.push_back("no county areas: " + error);
    }
  }
  if (format.needs_lon_lat) {
    std::string reason;
    if (!locate_with_pool(site.lon_lat, &result->answer, &reason)) {
      // The module's paths are the server's own: the reason up to them.
      size_t path = reason.find(": /");
      return error_response(500, reason.substr(0, path));
    }
  }
  WebResponse response;
  response.headers.emplace_back("Content-Type", format.media_type);
  bool shown = format.format == AnswerFormat::json;
  response.headers.emplace_back(
      "Content-Disposition",
      std::string(shown ? "inline" : "attachment") + "; filename=\"" +
          file_name(request, result->answer, format) + "\"");
  if (result->answer.rows.size() > STREAMED_ROWS) {
    // Written as it is sent, a row at a time, not gathered first.
    auto answer = std::make_shared<const Answer>(std::move(result->answer));
    AnswerWriter writer = format.writer;
    // The closure owns a share of the answer, which therefore lives as long as the stream function
    // does, after this function has returned. `result->answer` has been moved from and must not be
    // read any more.
    response.stream = [answer, writer](std::FILE* out) {
      writer(*answer, out);
    };
    return response;
  }
  std::string body = written_answer(format.writer, result->answer);
  const std::string end = "\n}\n";
  if (format.format == AnswerFormat::json && !result->message.empty() &&
      body.size() > end.size() &&
      body.compare(body.size() - end.size(), end.size(), end) == 0) {
    // An empty answer says why it is empty, as its last member.
    body.resize(body.size() - end.size());
    // False because the body already has members, so json_member continues their list. The closing
    // "\n}\n" was cut off above and comes back below; a body that does not end so is left as it
    // is.
    bool first = false;
    json_member(&body, 2, "message", &first);
    append_json_string(&body, result->message);
    body += end;
  }
  response.body = std::move(body);
  return response;
}

WebResponse chapman_answer(const WebSite& site) {
  CountyNames codes;
  std::string error;
  if (!read_county_names({site.gazetteer, site.data_dir}, &codes, &error)) {
    return error_response(503, without_server_paths(site, error));
  }
  std::string out = "{";
  bool first = true;
  json_member(&out, 2, "codes", &first);
  out += "[";
  bool first_code = true;
  for (const auto& [code, name] : codes) {
    out += first_code ? "\n    {" : ",\n    {";
    first_code = false;
    bool first_member = true;
    json_member(&out, 6, "code", &first_member);
    append_json_string(&out, code);
    json_member(&out, 6, "name", &first_member);
    append_json_string(&out, name);
    out += "\n    }";
  }
  out += codes.empty() ? "]" : "\n  ]";
  return json_response(200, out + "\n}\n");
}

// The gazetteer as the messages name it: its file name without its
// folders, which the request did not name.
std::string gazetteer_label(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Runs `answer` against the gazetteer so that what it read is what was checked: verdict first,
// then the answer, then the version again. If the version moved, the answer is thrown away and the
// round repeated, up to three times, so `answer` must be able to run more than once and start
// afresh each time. Its return value counts only for an unreadable file. False leaves the reason
// in `error`.
bool checked_answer(const WebSite& site, const std::function<bool()>& answer,
                    std::string* error, FileVersion* version) {
  constexpr int TRIES = 3;
  for (int attempt = 0; attempt < TRIES; ++attempt) {
    Verdict verdict = gazetteer_verdict(site.verdicts, site.gazetteer,
                                        gazetteer_label(site.gazetteer));
    switch (verdict.state) {
      case VerdictState::refused:
        *error = verdict.refusal;
        return false;
      case VerdictState::changing:
        continue;
      // An answer accepted here leaves `version` unset, so a caller must not rely on it for such
      // an answer.
      case VerdictState::unreadable:
        // The answer says why the file cannot be read; one that could be
        // read after all is checked first.
        if (answer()) return true;
        continue;
      case VerdictState::passed:
        break;
    }
    answer();
    FileVersion now;
    // The same version after the reading as at the check means the file did not change in between.
    // If file_version fails, the round counts as a change.
    if (file_version(site.gazetteer, &now) && now == verdict.version) {
      if (version != nullptr) *version = verdict.version;
      return true;
    }
  }
  *error = gazetteer_label(site.gazetteer) +
           " changed while it was read, again and again; try again";
  return false;
}

bool read_unit(const QueryParams& params, Unit* unit, std::string* error) {
  const std::string* u = params.find("unit");
  // No unit and "miles" both leave *unit as the caller set it.
  if (u == nullptr || *u == "miles") return true;
  if (*u == "km") {
    *unit = Unit::km;
    return true;
  }
  *error = "unit " + quoted(*u) + ": not miles or km";
  return false;
}

std::string without_server_paths(const WebSite& site, std::string message) {
  const std::string& path = site.gazetteer;
  size_t slash = path.rfind('/');
  if (slash != std::string::npos) {
    // The whole path goes first, so that it shrinks to the file name; the second call removes the
    // folder where it stands before other files.
    replace_all(&message, path, path.substr(slash + 1));
    replace_all(&message, path.substr(0, slash + 1), "");
  }
  if (!site.data_dir.empty()) {
    // With the slash first: "/data/x.txt" becomes "x.txt". The other way round it would read "the
    // installed data folder/x.txt".
    replace_all(&message, site.data_dir + "/", "");
    replace_all(&message, site.data_dir, "the installed data folder");
  }
  return message;
}

namespace {

// The kept cells of the gazetteer in the version `version`; null with the
// reason, without the server's folders, in `error`.
std::shared_ptr<const GazetteerCells> cells_of(const WebSite& site,
                                               const FileVersion& version,
                                               std::string* error) {
  std::shared_ptr<const GazetteerCells> cells = gazetteer_cells(
      site.cells, {site.gazetteer, site.data_dir}, version, error);
  if (cells == nullptr) *error = without_server_paths(site, *error);
  return cells;
}

// A coordinate of a spot on the grid, in km: a number as a radius is read
// (no blanks, the decimal grammar only) within the sides an extent may have.
bool read_spot_coordinate(const QueryParams& params, const std::string& name,
                          double* value, std::string* error) {
  std::string text;
  if (!required(params, name, &text, error)) return false;
  size_t used = 0;
  // `used` must reach the end, so "12km" is refused. The limit is written as a negated <= because
  // a NaN compares false and is then refused as well.
  if (text.empty() || is_blank(text[0]) ||
      !parse_decimal_number(text.c_str(), value, &used) ||
      used != text.size() || !(std::fabs(*value) <= MAX_EXTENT_SIDE_KM)) {
    *error = name + " " + quoted(text) +
             ": not a grid position in km, from -100000 to 100000";
    return false;
  }
  return true;
}

// The parishes whose cell holds the spot (x, y) of the grid, in km: those
// of one kilometre square share a cell. None for the sea and for land out
// of reach of every parish.
WebResponse cell_answer(const WebSite& site, const QueryParams& params) {
  double x = 0, y = 0;
  std::string error;
  if (!read_spot_coordinate(params, "x", &x, &error) ||
      !read_spot_coordinate(params, "y", &y, &error)) {
    return error_response(400, error);
  }
  const std::string label = gazetteer_label(site.gazetteer);
  // Asked once, without the repeated tries of checked_answer: a file that is changing is reported
  // at once and the client has to ask again.
  Verdict verdict = gazetteer_verdict(site.verdicts, site.gazetteer, label);
  switch (verdict.state) {
    case VerdictState::refused:
      return error_response(503, verdict.refusal);
    case VerdictState::changing:
      return error_response(503,
                            label + " changed while it was read; try again");
    case VerdictState::unreadable:
      return error_response(503, label + " cannot be read");
    case VerdictState::passed:
      break;
  }
  std::shared_ptr<const GazetteerCells> cells =
      cells_of(site, verdict.version, &error);
  if (cells == nullptr) return error_response(503, error);
  // The request is in kilometres and cell_at is given metres: 412.5 becomes 412500.
  size_t at = cell_at(cells->cells, x * 1000, y * 1000);
  std::string out = "{";
  bool first = true;
  json_member(&out, 2, "command", &first);
  append_json_string(&out, "cell");
  json_member(&out, 2, "x", &first);
  append_json_number(&out, x, 3);
  json_member(&out, 2, "y", &first);
  append_json_number(&out, y, 3);
  json_member(&out, 2, "parishes", &first);
  out += "[";
  // SIZE_MAX is the sign for no cell and must not be used as an index.
  if (at != SIZE_MAX) {
    bool first_parish = true;
    for (const Parish& parish : cells->cells.cells[at].parishes) {
      out += first_parish ? "\n    {" : ",\n    {";
      first_parish = false;
      bool first_member = true;
      json_parish_members(&out, 6, parish, nullptr, &first_member);
      json_record_member(&out, 6, parish, &first_member);
      out += "\n    }";
    }
    out += "\n  ]";
  } else {
    out += "]";
    json_member(&out, 2, "message", &first);
    append_json_string(&out, "no parish's cell holds this spot");
  }
  return json_response(200, out + "\n}\n");
}

}  // namespace

bool is_api_path(const std::string& path) { return api_path(path) != nullptr; }

WebResponse error_response(int status, const std::string& message) {
  // The tool's messages end in a line end, for standard error.
  size_t end = message.find_last_not_of('\n');
  // Cuts every line end from the back: "bad\n\n" becomes "bad". A message of line ends alone, or
  // an empty one, becomes "".
  return json_response(
      status,
      json_object({{"error", message.substr(
                                 0, end == std::string::npos ? 0 : end + 1)}}));
}

std::string safe_file_name(const std::string& text) {
  std::string name;
  for (char c : text) {
    bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    if (safe) {
      name.push_back(c);
    } else if (name.empty() || name.back() != '_') {
      // A run of other characters becomes one "_": "St. Ann's (x)" gives "St._Ann_s_x_".
      name.push_back('_');
    }
    if (name.size() >= 80) break;
  }
  // No hidden file, and no name of dots alone.
  while (!name.empty() && name[0] == '.') name[0] = '_';
  return name.empty() ? "answer" : name;
}

WebResponse api_answer(const WebSite& site, const std::string& path,
                       const QueryParams& params) {
  const ApiPath* shape = api_path(path);
  std::string error;
  if (shape == nullptr) return error_response(404, "no such path");
  if (!known_parameters(*shape, params, &error)) {
    return error_response(400, error);
  }
  // Both leave before read_values, which would take their paths for a distance.
  if (path == "/api/chapman") return chapman_answer(site);
  if (path == "/api/cell") return cell_answer(site, params);
  ApiValues values;
  if (!read_values(path, params, &values, &error)) {
    return error_response(400, error);
  }
  AnswerResult result;
  // Each run replaces `result` as a whole, so nothing of an earlier try remains. True marks the
  // two statuses that may stand even though the file could not be read: the file fault itself and
  // a wrong value in the request.
  auto answer = [&] {
    result = answer_query(site.gazetteer, values.request);
    return result.status == AnswerStatus::file_fault ||
           result.status == AnswerStatus::wrong_value;
  };
  FileVersion version;
  if (!checked_answer(site, answer, &error, &version)) {
    return error_response(503, error);
  }
  std::shared_ptr<const GazetteerCells> cells;
  // Comes before the map test, so a neighbours request as svg takes this branch and its cells also
  // serve the map.
  if (values.request.kind == AnswerKind::neighbours && result.answered) {
    // The centre is found as for near; its neighbours come from the cells
    // of the whole file, worked out once for this version.
    cells = cells_of(site, version, &error);
    // Neighbours cannot be given without cells, so here a failure ends the request; the map branch
    // below goes on with null.
    if (cells == nullptr) return error_response(503, error);
    neighbours_from_cells(cells->cells, &result);
  } else if (values.format->format == AnswerFormat::svg && result.answered) {
    // A map without its county areas is still a map.
    cells = cells_of(site, version, &error);
  }
  // Nothing found and no grid position are answers, not errors, and go on to the writer; the
  // message, if there is one, goes with them.
  switch (result.status) {
    case AnswerStatus::wrong_value:
    case AnswerStatus::bad_pick:
      return error_response(400, result.message);
    case AnswerStatus::file_fault:
      return error_response(503, without_server_paths(site, result.message));
    case AnswerStatus::ambiguous:
      return candidates_response(values.request, result);
    case AnswerStatus::found:
    case AnswerStatus::nothing_found:
    case AnswerStatus::no_grid_position:
      break;
  }
  if (!result.message.empty() && result.message.back() == '\n') {
    result.message.pop_back();
  }
  return formatted_answer(site, values, cells.get(), &result);
}
