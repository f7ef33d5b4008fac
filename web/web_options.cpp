/*
 * Turns the command line into WebOptions with getopt_long, checking each value as it is met. The
 * first fault ends the reading with false and a reason in error, while the options read before it
 * stay stored. When an option is repeated, the last value holds. --help and --version merely set a
 * flag, so a fault after them is still reported.
 */
#include "web_options.h"

#include <getopt.h>

#include "answers/answer_values.h"
#include "base/number_text.h"
#include "web_api/host_check.h"

const char* const WEB_HELP =
    "Usage: velmoran-web [OPTION]...\n"
    "\n"
    "Serves a page for finding parishes in a gazetteer, with their\n"
    "neighbours on a map, their distances and downloads of every answer,\n"
    "to a browser on this computer, and the same answers as an API under\n"
    "/api/. The address to open is printed on standard output.\n"
    "\n"
    "Options:\n"
    "  --file PATH        the gazetteer (default parish.dat here), read\n"
    "                     afresh for every request\n"
    "  --listen ADDRESS   the numeric address to listen on (default\n"
    "                     127.0.0.1, this computer only; ::1 for IPv6)\n"
    "  --port N           the port (default 8080; 0 takes a free one)\n"
    "  --help             this text\n"
    "  --version          the version\n"
    "\n"
    "SIGINT (Ctrl-C) or SIGTERM ends it.\n"
    "Exit status: 0 ended by a signal or after --help, 1 the server could\n"
    "not start, 2 a wrong command line.\n";

namespace {

// Numbered from 1000, beyond the character codes, so that none can be mistaken for 'h', ':' or '?'
// in the switch.
enum OptionCode { OPT_FILE = 1000, OPT_LISTEN, OPT_PORT, OPT_VERSION };

}  // namespace

bool parse_web_options(int argc, char** argv, WebOptions* options,
                       std::string* error) {
  const option table[] = {
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, OPT_VERSION},
      {"file", required_argument, nullptr, OPT_FILE},
      {"listen", required_argument, nullptr, OPT_LISTEN},
      {"port", required_argument, nullptr, OPT_PORT},
      {nullptr, 0, nullptr, 0},
  };
  // Zero makes glibc's getopt start afresh, so the function can be called more than once in a
  // process.
  optind = 0;
  // Silences getopt's own messages, as the caller prints error.
  opterr = 0;
  for (;;) {
    // The leading colon makes a missing value come back as ':', apart from the '?' of an unknown
    // option.
    int code = getopt_long(argc, argv, ":h", table, nullptr);
    if (code == -1) break;
    std::string given = optind > 0 && optind <= argc ? argv[optind - 1] : "";
    switch (code) {
      case 'h':
        options->help = true;
        break;
      case OPT_VERSION:
        options->version = true;
        break;
      case OPT_FILE:
        options->file = optarg;
        break;
      case OPT_LISTEN:
        if (!is_numeric_address(optarg)) {
          *error = "--listen " + quoted(optarg) +
                   ": not a numeric IPv4 or IPv6 address";
          return false;
        }
        options->listen = optarg;
        options->listen_given = true;
        break;
      case OPT_PORT: {
        int32_t port = 0;
        size_t used = 0;
        std::string text = optarg;
        // The number must take up the whole text: "80x" leaves a character over and is refused. A
        // leading blank is refused by a test of its own, and 65536 by the range.
        if (text.empty() ||
            !parse_whole_number(text.c_str(), text.size(), &port, &used) ||
            used != text.size() || is_blank(text[0]) || port < 0 ||
            port > 65535) {
          *error = "--port " + quoted(text) + ": not a port from 0 to 65535";
          return false;
        }
        options->port = port;
        break;
      }
      case ':':
        *error = "option " + quoted(given) + " needs a value";
        return false;
      default:
        *error = "unknown option " + quoted(given);
        return false;
    }
  }
  // getopt_long moves operands behind the options, so optind now stands at the first of them, the
  // one named in the message.
  if (optind < argc) {
    *error = "no operand is taken, not " + quoted(argv[optind]);
    return false;
  }
  return true;
}
