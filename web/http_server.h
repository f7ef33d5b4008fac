// The HTTP side of velmoran-web, through libmicrohttpd: a pool of threads
// that reads requests within fixed limits (connections, request and header
// size, idle time), hands each to the request handler and sends its
// response, long ones in pieces as the connection takes them.
#pragma once

#include <memory>
#include <string>

#include "web_api/tree_upload.h"
#include "web_api/web_request.h"

struct MHD_Daemon;

struct ServerLimits {
  // Connections open at once; one beyond waits in the listen queue until
  // another ends.
  unsigned connections = 256;
  // Request line and headers together, per connection; more is answered
  // with an error and the connection closed.
  unsigned request_bytes = 16 * 1024;
  // A request body, which no GET needs.
  unsigned body_bytes = 4 * 1024;
  // The body of a tree sent to be answered.
  size_t tree_bytes = MAX_TREE_BYTES;
  unsigned idle_seconds = 10;  // a connection silent that long is closed
  unsigned threads = 0;        // 0: one per processor, from 2 to 8
};

// What the server's threads are given.
struct ServerContext {
  const WebSite* site;
  ServerLimits limits;
};

struct HttpServer {
  MHD_Daemon* daemon = nullptr;
  int port = 0;  // the port bound, when 0 was asked for too
  std::unique_ptr<ServerContext> context;

  HttpServer() = default;
  ~HttpServer();  // stops the server, waiting for its threads
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;
};

// Starts serving `site` (which must outlive the server) on the numeric
// `address` and `port`, and sets its own address (and the port bound, when
// `port` is 0) in `site->own` before the first request. False with the
// reason in `error` when it cannot listen there.
bool start_server(WebSite* site, const std::string& address, int port,
                  const ServerLimits& limits, HttpServer* server,
                  std::string* error);
