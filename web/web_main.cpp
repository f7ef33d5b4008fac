// velmoran-web: the local web server of the gazetteer's page and API.
#include <signal.h>

#include <cstdio>
#include <string>

#include "build_features.h"
#include "files/exit_status.h"
#include "files/loaded_module.h"
#include "http_server.h"
#include "page_files.h"
#include "web_api/host_check.h"
#include "web_api/web_request.h"
#include "web_options.h"

int main(int argc, char** argv) {
  WebOptions options;
  std::string error;
  if (!parse_web_options(argc, argv, &options, &error)) {
    std::fprintf(stderr,
                 "velmoran-web: %s\nTry 'velmoran-web --help' for more.\n",
                 error.c_str());
    return STATUS_USAGE;
  }
  if (options.help) {
    std::fputs(WEB_HELP, stdout);
    // The flush is tested because buffered text may fail to be written only then, for instance on
    // a full disk.
    return std::fflush(stdout) == 0 ? STATUS_DONE : STATUS_FAULT;
  }
  if (options.version) {
    std::fputs(version_text("velmoran-web").c_str(), stdout);
    return std::fflush(stdout) == 0 ? STATUS_DONE : STATUS_FAULT;
  }

  // The signals that end the server are taken by this thread alone, in
  // sigwait below: the server's threads, started after this, inherit the
  // mask.
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);
  // A write to a closed connection or pipe then returns an error instead of ending the whole
  // process.
  signal(SIGPIPE, SIG_IGN);

  // These objects and site are declared before server and so destroyed after it: the server's
  // destructor stops its threads while what they use still exists.
  LonLatPool lon_lat;
  GazetteerVerdicts verdicts;
  KeptCells cells;
  WebSite site;
  site.gazetteer = options.file;
  site.data_dir = installed_data_folder();
  site.pages = page_files();
  site.lon_lat = &lon_lat;
  site.verdicts = &verdicts;
  site.cells = &cells;
  HttpServer server;
  if (!start_server(&site, options.listen, options.port, ServerLimits{},
                    &server, &error)) {
    std::fprintf(stderr, "velmoran-web: %s\n", error.c_str());
    return STATUS_FAULT;
  }
  if (options.listen_given && options.listen != "127.0.0.1") {
    std::fprintf(stderr,
                 "velmoran-web: listening on %s as --listen asks, not on "
                 "127.0.0.1 alone\n",
                 host_text(options.listen, server.port).c_str());
  }
  // The wildcard addresses mean every interface and are not ones to open in a browser, so the
  // loopback address of the same family is printed instead.
  std::string shown = options.listen;
  if (shown == "0.0.0.0") shown = "127.0.0.1";
  if (shown == "::") shown = "::1";
  std::printf("http://%s/\n", host_text(shown, server.port).c_str());
  // Standard output to a pipe or file is buffered, and the wait below would otherwise hold the
  // address back.
  std::fflush(stdout);

  int signal_number = 0;
  // Returns once either blocked signal arrives; leaving main then stops the server through its
  // destructor.
  sigwait(&ending, &signal_number);
  return STATUS_DONE;
}
