// The command line of velmoran-web: the gazetteer, the address and the
// port to listen on.
#pragma once

#include <string>

struct WebOptions {
  bool help = false;
  bool version = false;
  std::string file = "parish.dat";
  std::string listen = "127.0.0.1";
  bool listen_given = false;
  int port = 8080;  // 0: any free port
};

// Reads argv. False with the message in `error` for a wrong command line.
bool parse_web_options(int argc, char** argv, WebOptions* options,
                       std::string* error);

extern const char* const WEB_HELP;
