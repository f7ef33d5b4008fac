#include "http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include "web_api/host_check.h"
#include "web_api/web_handler.h"

namespace {

// Bodies longer than this are sent in pieces of this size, read straight
// from the response, not copied whole into the library's buffers.
constexpr size_t STREAM_PIECE = 64 * 1024;
// Connections beyond the limit wait here until the server takes them.
constexpr int LISTEN_BACKLOG = 1024;

// One request in progress: its target as sent, before any decoding, and
// once its headers are in, the request with the body read so far.
struct RequestState {
  std::string target;
  WebRequest request;
  size_t body_bytes = 0;
  bool started = false;
  bool keeps_body = false;  // a body that the answer reads
};

void* on_uri(void* /*cls*/, const char* uri, MHD_Connection* /*c*/) {
  auto* state = new (std::nothrow) RequestState;
  if (state != nullptr) state->target = uri != nullptr ? uri : "";
  return state;
}

void on_completed(void* /*cls*/, MHD_Connection* /*c*/, void** con_cls,
                  MHD_RequestTerminationCode /*code*/) {
  delete static_cast<RequestState*>(*con_cls);
  *con_cls = nullptr;
}

MHD_Result collect_header(void* cls, MHD_ValueKind /*kind*/, const char* key,
                          const char* value) {
  auto* headers = static_cast<HeaderList*>(cls);
  headers->emplace_back(key != nullptr ? key : "",
                        value != nullptr ? value : "");
  return MHD_YES;
}

ssize_t read_piece(void* cls, uint64_t pos, char* buf, size_t max) {
  const auto* body = static_cast<const std::string*>(cls);
  if (pos >= body->size()) return MHD_CONTENT_READER_END_OF_STREAM;
  size_t n = std::min(max, body->size() - static_cast<size_t>(pos));
  std::memcpy(buf, body->data() + pos, n);
  return static_cast<ssize_t>(n);
}

void free_body(void* cls) { delete static_cast<std::string*>(cls); }

// A pipe whose far end a thread of its own fills with the streamed body; the
// library reads it as the connection takes it, so a long answer is never
// held whole. A connection that goes away closes the pipe, and the writer's
// writes then fail (SIGPIPE is ignored) until it ends.
MHD_Response* streamed(const std::function<void(std::FILE*)>& stream) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return nullptr;
  MHD_Response* out = MHD_create_response_from_pipe(ends[0]);
  if (out == nullptr) {
    close(ends[0]);
    close(ends[1]);
    return nullptr;
  }
  try {
    std::thread([stream, fd = ends[1]] {
      std::FILE* file = fdopen(fd, "w");
      if (file == nullptr) {
        close(fd);
        return;
      }
      stream(file);
      std::fclose(file);
    }).detach();
  } catch (...) {
    close(ends[1]);  // no thread: the reader sees the end at once
  }
  return out;
}

MHD_Result send(MHD_Connection* connection, WebResponse&& response) {
  MHD_Response* out = nullptr;
  if (response.stream) {
    out = streamed(response.stream);
  } else if (response.body.size() <= STREAM_PIECE) {
    out = MHD_create_response_from_buffer(
        response.body.size(), response.body.data(), MHD_RESPMEM_MUST_COPY);
  } else {
    auto* body = new (std::nothrow) std::string(std::move(response.body));
    if (body == nullptr) return MHD_NO;
    out = MHD_create_response_from_callback(body->size(), STREAM_PIECE,
                                            read_piece, body, free_body);
    if (out == nullptr) delete body;
  }
  if (out == nullptr) return MHD_NO;
  for (const auto& [name, value] : response.headers) {
    MHD_add_response_header(out, name.c_str(), value.c_str());
  }
  MHD_Result queued = MHD_queue_response(
      connection, static_cast<unsigned>(response.status), out);
  MHD_destroy_response(out);
  return queued;
}

// A body beyond what the request may bring: answered at once, and the
// connection closed rather than the rest read.
MHD_Result refuse_body(MHD_Connection* connection, bool tree) {
  WebResponse refused;
  if (tree) {
    refused = tree_too_large();
  } else {
    refused.status = 413;
    refused.headers.emplace_back("Content-Type", "application/json");
    refused.body = "{\n  \"error\": \"a request has no body here\"\n}\n";
  }
  refused.headers.emplace_back("Connection", "close");
  return send(connection, std::move(refused));
}

MHD_Result on_request(void* cls, MHD_Connection* connection,
                      const char* /*url*/, const char* method,
                      const char* /*version*/, const char* upload_data,
                      size_t* upload_data_size, void** con_cls) {
  const auto* context = static_cast<const ServerContext*>(cls);
  auto* state = static_cast<RequestState*>(*con_cls);
  if (state == nullptr) return MHD_NO;  // no memory for it: close
  WebRequest& request = state->request;
  if (!state->started) {
    // The headers are in; a body, if any, comes in the next calls. A
    // request refused for what it is is answered now, its body unread.
    state->started = true;
    request.method = method != nullptr ? method : "";
    request.target = state->target;
    MHD_get_connection_values(connection, MHD_HEADER_KIND, collect_header,
                              &request.headers);
    WebResponse refused;
    if (refused_before_body(*context->site, request, &refused)) {
      refused.headers.emplace_back("Connection", "close");
      return send(connection, std::move(refused));
    }
    state->keeps_body = takes_body(request);
    const std::string* length = request_header(request, "Content-Length");
    if (state->keeps_body && length != nullptr) {
      // Taken whole at once, not grown piece by piece; the length was
      // checked against the limit above.
      try {
        request.body.reserve(
            std::min<size_t>(std::strtoull(length->c_str(), nullptr, 10),
                             context->limits.tree_bytes));
      } catch (...) {
        return MHD_NO;
      }
    }
    return MHD_YES;
  }
  if (*upload_data_size > 0) {
    size_t limit = state->keeps_body ? context->limits.tree_bytes
                                     : context->limits.body_bytes;
    size_t piece = *upload_data_size;
    *upload_data_size = 0;
    if (piece > limit - std::min(limit, state->body_bytes)) {
      return refuse_body(connection, state->keeps_body);
    }
    state->body_bytes += piece;
    if (state->keeps_body) {
      try {
        request.body.append(upload_data, piece);
      } catch (...) {
        return MHD_NO;  // no memory for it: close
      }
    }
    return MHD_YES;
  }
  return send(connection, handle_request(*context->site, request));
}

// A socket listening on `address` and `port`, bound here so that the port
// is known before the first request; -1 with the reason in `error`.
int listening_socket(const std::string& address, int port, int backlog,
                     int* bound_port, std::string* error) {
  sockaddr_storage storage{};
  socklen_t size = 0;
  auto* in4 = reinterpret_cast<sockaddr_in*>(&storage);
  auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
  if (inet_pton(AF_INET, address.c_str(), &in4->sin_addr) == 1) {
    in4->sin_family = AF_INET;
    in4->sin_port = htons(static_cast<uint16_t>(port));
    size = sizeof *in4;
  } else if (inet_pton(AF_INET6, address.c_str(), &in6->sin6_addr) == 1) {
    in6->sin6_family = AF_INET6;
    in6->sin6_port = htons(static_cast<uint16_t>(port));
    size = sizeof *in6;
  } else {
    *error = "'" + address + "' is not a numeric IPv4 or IPv6 address";
    return -1;
  }
  int fd = socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int on = 1;
  if (fd >= 0) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (fd >= 0 && storage.ss_family == AF_INET6) {
    setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
  }
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&storage), size) != 0 ||
      listen(fd, backlog) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &size) != 0) {
    *error = "cannot listen on " + host_text(address, port) + ": " +
             std::strerror(errno);
    if (fd >= 0) close(fd);
    return -1;
  }
  *bound_port =
      ntohs(storage.ss_family == AF_INET ? in4->sin_port : in6->sin6_port);
  return fd;
}

}  // namespace

HttpServer::~HttpServer() {
  if (daemon == nullptr) return;
  MHD_stop_daemon(daemon);
}

bool start_server(WebSite* site, const std::string& address, int port,
                  const ServerLimits& limits, HttpServer* server,
                  std::string* error) {
  int bound = 0;
  int fd = listening_socket(address, port, LISTEN_BACKLOG, &bound, error);
  if (fd < 0) return false;
  site->own = {address, bound};
  server->port = bound;
  unsigned threads = limits.threads;
  if (threads == 0) {
    threads = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
  }
  server->context =
      std::make_unique<ServerContext>(ServerContext{site, limits});
  server->daemon = MHD_start_daemon(
      MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL, 0, nullptr, nullptr,
      on_request, server->context.get(), MHD_OPTION_LISTEN_SOCKET, fd,
      MHD_OPTION_THREAD_POOL_SIZE, threads, MHD_OPTION_CONNECTION_LIMIT,
      limits.connections, MHD_OPTION_CONNECTION_MEMORY_LIMIT,
      static_cast<size_t>(limits.request_bytes), MHD_OPTION_CONNECTION_TIMEOUT,
      limits.idle_seconds, MHD_OPTION_URI_LOG_CALLBACK, on_uri, nullptr,
      MHD_OPTION_NOTIFY_COMPLETED, on_completed, nullptr, MHD_OPTION_END);
  if (server->daemon == nullptr) {
    close(fd);
    *error = "cannot start the HTTP server on " + host_text(address, bound);
    return false;
  }
  return true;
}
