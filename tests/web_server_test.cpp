// velmoran-web as a process: the address it prints, malformed and hostile
// requests sent over a socket (each followed by a good one, which must
// still be answered), more connections than its limit, its end on SIGINT
// and SIGTERM, and its command line.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "harness.h"

namespace {

const std::string SAMPLE =
    std::string(VELMORAN_SOURCE_DIR) + "/data/parish.dat";

// The server started on a free port, ended with `stop`.
struct WebServer {
  // Stays -1 when no child was started and becomes -1 again once stop has reaped it, so the
  // destructor can tell from it whether a server is still running.
  pid_t pid = -1;
  std::string url;  // the first line of its standard output
  std::string err;  // what it wrote on standard error, after stop
  // Remains 0 when no address was read, which is why the tests check it before they send anything.
  int port = 0;
  int err_fd = -1;

  // Starts the child with its two output streams on pipes and returns once its first line is read
  // or fails to come. The arguments of a test follow the sample's --file, so a test with a
  // gazetteer of its own gives that option twice.
  explicit WebServer(std::vector<std::string> args = {}) {
    args.insert(args.begin(), {VELMORAN_WEB_BIN, "--file", SAMPLE});
    // Port 0 lets the system choose a free port, so tests can run side by side; the port really
    // taken is read back from the printed address.
    if (std::find(args.begin(), args.end(), "--port") == args.end()) {
      args.insert(args.end(), {"--port", "0"});
    }
    int out[2], errs[2];
    if (pipe(out) != 0 || pipe(errs) != 0) return;
    pid = fork();
    // In the child the pipes take the places of descriptors 1 and 2. The pointers in argv lead
    // into the strings of args, which live until execv replaces the process, and execv needs the
    // null pointer to find the end of the list.
    if (pid == 0) {
      dup2(out[1], 1);
      dup2(errs[1], 2);
      close(out[0]);
      close(errs[0]);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached only when execv fails. _exit skips the exit handlers and buffered output that the
      // child copied from the test process.
      _exit(127);
    }
    // The parent must give up its own write ends. While it held them, a read would never meet the
    // end of the file, neither here after an early death of the child nor in stop.
    close(out[1]);
    close(errs[1]);
    err_fd = errs[0];
    // The address comes first, once the server listens.
    pollfd p{out[0], POLLIN, 0};
    char c = 0;
    // One byte at a time, with up to 10 s for each, so that reading stops exactly at the newline,
    // which url does not keep. A timeout or a closed pipe ends the loop as well.
    while (poll(&p, 1, 10000) == 1 && read(out[0], &c, 1) == 1 && c != '\n') {
      url.push_back(c);
    }
    close(out[0]);
    size_t colon = url.rfind(':');
    if (colon != std::string::npos) port = std::atoi(url.c_str() + colon + 1);
  }

  // Sends `signal` and returns the exit status (-1 when it did not exit).
  int stop(int signal_number = SIGTERM) {
    if (pid <= 0) return -1;
    kill(pid, signal_number);
    int status = 0;
    // Looks every 10 ms for up to 10 s, so a server that does not react to the signal cannot hang
    // the tests: it is killed and reaped, and the caller gets -1.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        pid = -1;
        return -1;
      }
      usleep(10000);
    }
    // The process is reaped and its number may be given to another, so neither a second stop nor
    // the destructor may signal it.
    pid = -1;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(err_fd, buffer, sizeof buffer)) > 0) {
      err.append(buffer, static_cast<size_t>(n));
    }
    close(err_fd);
    // A process ended by a signal has no exit status. The -1 tells it apart from a server that
    // caught the signal and left with 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // A failed ASSERT leaves a test before its call of stop; the server is then killed here and does
  // not outlive the test.
  ~WebServer() {
    if (pid > 0) stop(SIGKILL);
  }
};

// Returns a connected socket that the caller must close, or -1. The limits of 10 s on each send
// and receive keep a silent server from blocking a test for ever.
int connect_to(int port, bool v6 = false) {
  int fd = socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
  timeval timeout{10, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  int result = -1;
  if (v6) {
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    a.sin6_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET6, "::1", &a.sin6_addr);
    result = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  } else {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    result = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  }
  if (result != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Sends `bytes`, then reads until the server closes or 10 s pass.
std::string send_and_read(int port, const std::string& bytes, bool v6 = false) {
  int fd = connect_to(port, v6);
  // No connection gives the same empty reply as no answer, and its status line then equals none of
  // the expected ones.
  if (fd < 0) return "";
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n =
        send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    // The server may refuse and close before it has taken the whole request, so a failed send only
    // ends the sending and the reply is still read. MSG_NOSIGNAL turns the SIGPIPE that would end
    // the test process into an error.
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  // Closes the sending direction alone: the server learns that no more bytes will come, while its
  // reply can still arrive.
  shutdown(fd, SHUT_WR);
  std::string reply;
  char buffer[65536];
  ssize_t n = 0;
  while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) {
    reply.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return reply;
}

// send_and_read waits for the server to close, so the request asks for that; a connection kept
// alive would last until a timeout.
std::string get(int port, const std::string& target, const std::string& host) {
  return send_and_read(port, "GET " + target + " HTTP/1.1\r\nHost: " + host +
                                 "\r\nConnection: close\r\n\r\n");
}

std::string status_line(const std::string& reply) {
  return reply.substr(0, reply.find("\r\n"));
}

// The request that proves the server is still at work. Its Host is the server's own address, since
// a request with another one is expected to get 403.
std::string good(const WebServer& server) {
  return get(server.port, "/api/near?name=WICK&county=CAI&radius=25",
             "127.0.0.1:" + std::to_string(server.port));
}

TEST(WebServer, PrintsItsAddressAndAnswers) {
  WebServer server;
  ASSERT_GT(server.port, 0) << server.url;
  EXPECT_EQ(server.url,
            "http://127.0.0.1:" + std::to_string(server.port) + "/");
  std::string reply = good(server);
  EXPECT_EQ(status_line(reply), "HTTP/1.1 200 OK");
  EXPECT_NE(reply.find("THURSO"), std::string::npos);
  EXPECT_NE(reply.find("X-Content-Type-Options: nosniff"), std::string::npos);
  EXPECT_EQ(server.stop(SIGTERM), 0);
  // stop fills err, so this check has to come after it.
  EXPECT_EQ(server.err, "");
}

TEST(WebServer, EndsCleanlyOnSigint) {
  WebServer server;
  ASSERT_GT(server.port, 0);
  // By default SIGINT ends a process without an exit status, which stop gives as -1; a 0 shows
  // that the server took the signal and left by itself.
  EXPECT_EQ(server.stop(SIGINT), 0);
}

TEST(WebServer, KeepsServingAfterMalformedRequests) {
  WebServer server;
  ASSERT_GT(server.port, 0);
  std::string host = "Host: 127.0.0.1:" + std::to_string(server.port) +
                     "\r\nConnection: close\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    // "" when any answer or none at all will do; "-" to send it and go
    // without waiting for an answer.
    std::string status;
  };
  // The binary bytes come with an explicit length because a string made from the literal alone
  // would end at its first NUL.
  const std::vector<Case> cases = {
      {"not HTTP", "GARBAGE\r\n\r\n", ""},
      {"binary bytes", std::string("\0\xff\x01\x02GET\0/\r\n\r\n", 14), "-"},
      {"no Host", "GET / HTTP/1.1\r\nConnection: close\r\n\r\n",
       "HTTP/1.1 403 Forbidden"},
      {"HTTP/1.0 without Host", "GET / HTTP/1.0\r\n\r\n",
       "HTTP/1.1 403 Forbidden"},
      {"another Host",
       "GET /api/find?name=WICK HTTP/1.1\r\nHost: evil.example:" +
           std::to_string(server.port) + "\r\nConnection: close\r\n\r\n",
       "HTTP/1.1 403 Forbidden"},
      {"a long request line",
       "GET /api/find?name=" + std::string(200000, 'A') + " HTTP/1.1\r\n" +
           host + "\r\n",
       ""},
      {"a long header",
       "GET / HTTP/1.1\r\n" + host + "X-Long: " + std::string(200000, 'x') +
           "\r\n\r\n",
       ""},
      {"many headers",
       [&] {
         std::string r = "GET / HTTP/1.1\r\n" + host;
         for (int i = 0; i < 5000; ++i)
           r += "X-" + std::to_string(i) + ": 1\r\n";
         return r + "\r\n";
       }(),
       ""},
      {"a body too long",
       "POST /api/find HTTP/1.1\r\n" + host +
           "Content-Length: 10000000\r\n\r\n" + std::string(100000, 'b'),
       ""},
      {"a bad chunk",
       "POST / HTTP/1.1\r\n" + host +
           "Transfer-Encoding: chunked\r\n\r\nZZZ\r\nabc\r\n0\r\n\r\n",
       ""},
      {"a half request", "GET /api/near?name=WI", "-"},
      {"a NUL in the value",
       "GET /api/find?name=A%00B HTTP/1.1\r\n" + host + "\r\n",
       "HTTP/1.1 400 Bad Request"},
      {"a path out of the site",
       "GET /../../etc/passwd HTTP/1.1\r\n" + host + "\r\n",
       "HTTP/1.1 404 Not Found"},
      {"an odd method", "BREW /api/find?name=WICK HTTP/1.1\r\n" + host + "\r\n",
       "HTTP/1.1 405 Method Not Allowed"},
      {"an absolute target",
       "GET http://evil.example/ HTTP/1.1\r\n" + host + "\r\n", ""},
      {"a whole country",
       "GET /api/near?name=WICK&county=CAI&radius=1200&format=geojson HTTP/1.1\r\n" +
           host + "\r\n",
       "HTTP/1.1 200 OK"},
  };
  // A chunked reply does not state its length ahead, so only the closing chunk of length 0 shows
  // that the long list was not cut short.
  std::string country = send_and_read(
      server.port,
      "GET /api/near?name=WICK&county=CAI&radius=1200&format=csv HTTP/1.1\r\n" +
          host + "\r\n");
  EXPECT_EQ(status_line(country), "HTTP/1.1 200 OK");
  EXPECT_NE(country.find("Transfer-Encoding: chunked"), std::string::npos);
  EXPECT_NE(country.find("\r\n0\r\n\r\n"), std::string::npos);  // all of it
  for (const Case& c : cases) {
    // The connection is closed without reading, so the server is left with a client that has gone.
    if (c.status == "-") {
      int fd = connect_to(server.port);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(send(fd, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL),
                static_cast<ssize_t>(c.bytes.size()));
      close(fd);
    }
    std::string reply =
        c.status == "-" ? "" : send_and_read(server.port, c.bytes);
    if (!c.status.empty() && c.status != "-") {
      EXPECT_EQ(status_line(reply), c.status) << c.what;
    }
    // ASSERT ends the loop at the first failure, so the message names the request that stopped the
    // server and not those after it.
    std::string after = good(server);
    ASSERT_EQ(status_line(after), "HTTP/1.1 200 OK") << "after " << c.what;
  }
  EXPECT_EQ(server.stop(), 0);
}

// Headers only, the connection left open for a body never sent: what the
// server answers before reading one.
std::string answer_to_headers(int port, const std::string& headers) {
  // Unlike send_and_read this leaves the sending side open, so the server cannot take the missing
  // body for the end of the request.
  int fd = connect_to(port);
  if (fd < 0) return "";
  send(fd, headers.data(), headers.size(), MSG_NOSIGNAL);
  std::string reply;
  char buffer[4096];
  ssize_t n = 0;
  // The blank line after the headers may be split between two reads, so all that has come so far
  // is searched each time.
  while (reply.find("\r\n\r\n") == std::string::npos &&
         (n = recv(fd, buffer, sizeof buffer, 0)) > 0) {
    reply.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return reply;
}

TEST(WebServer, TakesATreeAsTheBodyOfAPost) {
  TempDir dir;
  for (const char* name : {"chapman-codes.tsv", "place-names.tsv"}) {
    write_file(dir.file(name),
               read_file(std::string(VELMORAN_SOURCE_DIR) + "/data/" + name));
  }
  write_file(dir.file("parish.dat"), read_file(SAMPLE));
  WebServer server({"--file", dir.file("parish.dat")});
  ASSERT_GT(server.port, 0);
  std::string host = "Host: 127.0.0.1:" + std::to_string(server.port) +
                     "\r\nConnection: close\r\n";
  // What the server asks of such a POST: the cases below leave out the marker and expect 403, or
  // send text/plain and expect 415.
  const std::string page = host +
                           "X-Velmoran: 1\r\n"
                           "Content-Type: application/octet-stream\r\n";
  // A tree far longer than one piece of the connection's reading.
  std::string tree = "0 HEAD\n1 CHAR UTF-8\n";
  const int people = 20000;
  // About 1.2 MB in which every person has the same place. The answer must therefore hold one row
  // with the count 20000, and a piece of the body lost or read twice would change that number.
  for (int i = 1; i <= people; ++i) {
    tree += "0 @I" + std::to_string(i) +
            "@ INDI\n1 BIRT\n2 PLAC Freshford, Somerset, England\n";
  }
  tree += "0 TRLR\n";
  std::string reply = send_and_read(
      server.port, "POST /api/places?format=csv HTTP/1.1\r\n" + page +
                       "Content-Length: " + std::to_string(tree.size()) +
                       "\r\n\r\n" + tree);
  EXPECT_EQ(status_line(reply), "HTTP/1.1 200 OK");
  EXPECT_NE(reply.find("\"Freshford, Somerset, England\"," +
                       std::to_string(people) + ",found,"),
            std::string::npos)
      << reply.substr(0, 2000);

  struct Case {
    const char* what;
    std::string headers;
    std::string status;  // its code: the words vary with the library
  };
  const Case cases[] = {
      {"more than the limit",
       "POST /api/places HTTP/1.1\r\n" + page +
           "Content-Length: 100000000\r\n\r\n",
       "HTTP/1.1 413"},
      {"without the marker",
       "POST /api/places HTTP/1.1\r\n" + host +
           "Content-Type: application/octet-stream\r\n"
           "Content-Length: 1000\r\n\r\n",
       "HTTP/1.1 403"},
      {"as a form",
       "POST /api/places HTTP/1.1\r\n" + host +
           "X-Velmoran: 1\r\nContent-Type: text/plain\r\n"
           "Content-Length: 1000\r\n\r\n",
       "HTTP/1.1 415"},
      {"a preflight",
       "OPTIONS /api/places HTTP/1.1\r\n" + host +
           "Origin: http://evil.example\r\n"
           "Access-Control-Request-Method: POST\r\n"
           "Access-Control-Request-Headers: x-velmoran\r\n\r\n",
       "HTTP/1.1 403"},
  };
  for (const Case& c : cases) {
    std::string early = answer_to_headers(server.port, c.headers);
    // Only the length of the expected text is compared: the 12 characters of "HTTP/1.1 413" leave
    // the words after the code free.
    EXPECT_EQ(status_line(early).substr(0, c.status.size()), c.status)
        << c.what;
    // Without such a header a browser does not let a page of another site send the request that
    // the preflight asks about.
    EXPECT_EQ(early.find("Access-Control-Allow"), std::string::npos) << c.what;
    ASSERT_EQ(status_line(good(server)), "HTTP/1.1 200 OK")
        << "after " << c.what;
  }
  EXPECT_EQ(server.stop(), 0);
}

TEST(WebServer, MoreConnectionsThanItsLimitDoNotStopIt) {
  WebServer server;
  ASSERT_GT(server.port, 0);
  std::vector<int> idle;
  // Held open together without sending a byte. Connections that are refused are left out of the
  // list, as it does not matter how many get through.
  for (int i = 0; i < 400; ++i) {
    int fd = connect_to(server.port);
    if (fd >= 0) idle.push_back(fd);
  }
  // The good request follows only after these are closed: the server must recover its places, not
  // answer while they are all taken.
  for (int fd : idle) close(fd);
  EXPECT_EQ(status_line(good(server)), "HTTP/1.1 200 OK");
  EXPECT_EQ(server.stop(), 0);
}

TEST(WebServer, ListensWhereItIsTold) {
  WebServer server({"--listen", "::1"});
  // No address was printed, so the server did not start; the test is skipped where ::1 cannot be
  // used.
  if (server.port == 0) GTEST_SKIP() << "no IPv6 loopback here";
  EXPECT_EQ(server.url, "http://[::1]:" + std::to_string(server.port) + "/");
  std::string reply = send_and_read(
      server.port,
      "GET / HTTP/1.1\r\nHost: [::1]:" + std::to_string(server.port) +
          "\r\nConnection: close\r\n\r\n",
      true);
  EXPECT_EQ(status_line(reply), "HTTP/1.1 200 OK");
  EXPECT_EQ(server.stop(), 0);
  EXPECT_EQ(server.err,
            "velmoran-web: listening on [::1]:" + std::to_string(server.port) +
                " as --listen asks, not on 127.0.0.1 alone\n");
}

TEST(WebServer, CommandLine) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"--port", "70000"},
       2,
       "velmoran-web: --port '70000': not a port from 0 to 65535\n"},
      {{"--port", "x"},
       2,
       "velmoran-web: --port 'x': not a port from 0 to 65535\n"},
      {{"--listen", "localhost"},
       2,
       "velmoran-web: --listen 'localhost': not a numeric IPv4 or IPv6 "
       "address\n"},
      {{"--colour"}, 2, "velmoran-web: unknown option '--colour'\n"},
      {{"extra"}, 2, "velmoran-web: no operand is taken, not 'extra'\n"},
      {{"--file"}, 2, "velmoran-web: option '--file' needs a value\n"},
  };
  // Each message is followed by the same hint, added here. Standard output must stay empty, since
  // a reader expects the address there.
  for (const Case& c : cases) {
    TempDir dir;
    RunResult r = run_program(dir.path, "", VELMORAN_WEB_BIN, c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err + "Try 'velmoran-web --help' for more.\n");
    EXPECT_EQ(r.out, "");
  }
  TempDir dir;
  RunResult help = run_program(dir.path, "", VELMORAN_WEB_BIN, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: velmoran-web [OPTION]...\n", 0), 0u);

  // A port already taken: said, and no server.
  WebServer first;
  ASSERT_GT(first.port, 0);
  RunResult taken = run_program(dir.path, "", VELMORAN_WEB_BIN,
                                {"--port", std::to_string(first.port)});
  // Status 1 and not 2, because the command line is right and only the port is at fault. The first
  // server holds the port until its destructor runs.
  EXPECT_EQ(taken.status, 1);
  EXPECT_EQ(taken.err, "velmoran-web: cannot listen on 127.0.0.1:" +
                           std::to_string(first.port) +
                           ": Address already in use\n");
}

}  // namespace
