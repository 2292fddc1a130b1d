/*
 * Tests the shell's HTTP client against two local HTTPS servers that use a certificate made for
 * the run. Each request is prepared into a numeric id, sent for its head, then read for its body,
 * and a fully read request is released. Redirects are followed only inside the scope, and
 * cancelling frees the connection. Requests left unread expire, and bodies over the size limit
 * fail. Each asynchronous step is driven by iterating the default main context until its answer
 * arrives.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <filesystem>
#include <optional>
#include <string>

#include "reply_value.hpp"
#include "shell/gobject.hpp"
#include "shell/http_client.hpp"

namespace {

using shell::GObjectPtr;
using ::testing::HasSubstr;

// A certificate for 127.0.0.1 made for this run; only the client under test trusts it.
struct TestCertificate {
  std::filesystem::path folder;
  std::filesystem::path cert;
  std::filesystem::path key;
};

// Makes a self-signed certificate and key in a new temporary folder by running openssl. Any
// failure gives nullopt, and the suite then fails each test in SetUp.
std::optional<TestCertificate> make_certificate() {
  shell::GCharPtr folder(g_dir_make_tmp("http-client-test-XXXXXX", nullptr));
  if (!folder) return std::nullopt;
  TestCertificate made{folder.get(), std::filesystem::path(folder.get()) / "cert.pem",
                       std::filesystem::path(folder.get()) / "key.pem"};
  const std::string cert = made.cert.string(), key = made.key.string();
  const char* argv[] = {
      "openssl", "req",       "-x509", "-newkey",       "rsa:2048", "-nodes",
      "-days",   "1",         "-subj", "/CN=127.0.0.1", "-addext",  "subjectAltName=IP:127.0.0.1",
      "-keyout", key.c_str(), "-out",  cert.c_str(),    nullptr};
  // Starts as non-zero so an unspawned process is not taken as success.
  gint status = 1;
  if (!g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr,
                    static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL |
                                             G_SPAWN_STDERR_TO_DEV_NULL),
                    nullptr, nullptr, nullptr, nullptr, &status, nullptr) ||
      status != 0)
    return std::nullopt;
  return made;
}

// A paused server reply, with a reference to its message and the count of pieces still to send.
struct SlowBody {
  GObjectPtr<SoupServerMessage> message;
  int left;
};

// Timer callback that appends one "piece;" and wakes the paused message. After the last piece it
// completes the body, frees itself and stops the timer.
gboolean next_piece(gpointer data) {
  auto* slow = static_cast<SlowBody*>(data);
  SoupMessageBody* body = soup_server_message_get_response_body(slow->message.get());
  soup_message_body_append(body, SOUP_MEMORY_COPY, "piece;", 6);
  if (--slow->left == 0) soup_message_body_complete(body);
  soup_server_message_unpause(slow->message.get());
  if (slow->left > 0) return G_SOURCE_CONTINUE;
  delete slow;
  return G_SOURCE_REMOVE;
}

// Three pieces at 100 ms intervals give "piece;piece;piece;" over about 300 ms.
void reply_later(SoupServerMessage* message, int pieces, guint interval_ms) {
  soup_server_message_set_status(message, 200, nullptr);
  soup_message_headers_set_encoding(soup_server_message_get_response_headers(message),
                                    SOUP_ENCODING_CHUNKED);
  soup_server_message_pause(message);
  g_timeout_add(interval_ms, next_piece, new SlowBody{shell::retain(message), pieces});
}

// Counts every request reaching the main server, so a test can prove nothing was sent.
int requests_served = 0;

void serve(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer) {
  ++requests_served;
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
  const std::string route(path);
  if (route == "/status") {
    soup_server_message_set_status(message, 201, nullptr);
    soup_message_headers_append(headers, "X-Case", "62019CJ0311");
    soup_message_headers_append(headers, "Set-Cookie", "a=1");
    soup_message_headers_append(headers, "Set-Cookie", "b=2");
    soup_server_message_set_response(message, "text/plain", SOUP_MEMORY_COPY, "created", 7);
  } else if (route == "/missing") {
    soup_server_message_set_status(message, 404, nullptr);
  } else if (route == "/moved") {
    soup_server_message_set_redirect(message, 302, "/status");
  } else if (route == "/chunked") {
    // Four chunks of 50 KiB make 204800 bytes, above the 102400-byte limit used by the size test.
    soup_server_message_set_status(message, 200, nullptr);
    soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
    SoupMessageBody* body = soup_server_message_get_response_body(message);
    const std::string piece(50 * 1024, 'x');
    for (int i = 0; i < 4; ++i)
      soup_message_body_append(body, SOUP_MEMORY_COPY, piece.data(), piece.size());
    soup_message_body_complete(body);
  } else if (route == "/slow") {
    // Sends pieces spread over time, so the body arrives in several reads.
    reply_later(message, 3, 100);
  } else if (route == "/endless") {
    // The body starts but is never completed, holding its connection open until cancelled or
    // released.
    soup_server_message_set_status(message, 200, nullptr);
    soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
    soup_message_body_append(soup_server_message_get_response_body(message), SOUP_MEMORY_COPY,
                             "piece;", 6);  // and never completes
  } else if (route == "/silent") {
    soup_server_message_pause(message);  // never answers
  }
}

// A second host: whatever a redirect reaches there is counted.
int elsewhere_served = 0;

// The redirect test expects this handler never to run.
void serve_elsewhere(SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer) {
  ++elsewhere_served;
  soup_server_message_set_status(message, 200, nullptr);
  soup_server_message_set_response(message, "text/plain", SOUP_MEMORY_COPY, "elsewhere", 9);
}

class HttpClient : public ::testing::Test {
 protected:
  // The certificate is made once for the whole suite and its folder deleted after.
  static void SetUpTestSuite() { certificate = make_certificate(); }
  static void TearDownTestSuite() {
    if (certificate) std::filesystem::remove_all(certificate->folder);
  }

  GObjectPtr<SoupServer> listen(SoupServerCallback handler, std::string& address) {
    GError* raw = nullptr;
    GObjectPtr<GTlsCertificate> identity(g_tls_certificate_new_from_files(
        certificate->cert.c_str(), certificate->key.c_str(), &raw));
    EXPECT_TRUE(identity) << raw->message;
    GObjectPtr<SoupServer> made(
        SOUP_SERVER(g_object_new(SOUP_TYPE_SERVER, "tls-certificate", identity.get(), nullptr)));
    soup_server_add_handler(made.get(), nullptr, handler, nullptr, nullptr);
    EXPECT_TRUE(
        soup_server_listen_local(made.get(), 0,
                                 static_cast<SoupServerListenOptions>(SOUP_SERVER_LISTEN_HTTPS |
                                                                      SOUP_SERVER_LISTEN_IPV4_ONLY),
                                 &raw))
        << raw->message;
    GSList* uris = soup_server_get_uris(made.get());
    address = "https://127.0.0.1:" + std::to_string(g_uri_get_port(static_cast<GUri*>(uris->data)));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    return made;
  }

  void SetUp() override {
    ASSERT_TRUE(certificate) << "openssl could not make a test certificate";
    server = listen(serve, base);
    other_server = listen(serve_elsewhere, elsewhere);
    // Only paths directly under the main server are in scope, and the other server is not.
    scope.allow = {base + "/*"};
    make_client(std::chrono::seconds(60));
  }

  // Builds a client trusting only the test certificate. The old client is destroyed before the new
  // one is built. The default body limit 1 << 20 is 1 MiB.
  void make_client(std::chrono::milliseconds unread_expiry, std::size_t max_body = 1 << 20) {
    GError* raw = nullptr;
    GObjectPtr<GTlsDatabase> trusted(g_tls_file_database_new(certificate->cert.c_str(), &raw));
    ASSERT_TRUE(trusted) << raw->message;
    client.reset();
    client.emplace(shell::HttpClientOptions{std::move(trusted), {}, unread_expiry, max_body});
  }

  // Runs one asynchronous step to its answer, or fails after a few seconds.
  template <typename Step>
  ReplyValue await(Step step) {
    // Shared, so a callback firing after the wait gave up still writes into live storage.
    auto answer = std::make_shared<std::optional<shell::Reply>>();
    step([answer](shell::Reply reply) { *answer = std::move(reply); });
    if (!run_until([&] { return answer->has_value(); })) return std::unexpected("no answer");
    return value_of(std::move(**answer));
  }

  template <typename Done>
  static bool run_until(Done done, int seconds = 5) {
    // The deadline is measured on the monotonic clock in microseconds.
    const gint64 end = g_get_monotonic_time() + seconds * G_USEC_PER_SEC;
    while (!done() && g_get_monotonic_time() < end) {
      // Sleeps 1 ms when nothing is pending instead of spinning.
      if (!g_main_context_pending(nullptr)) g_usleep(1000);
      g_main_context_iteration(nullptr, FALSE);
    }
    return done();
  }

  // Returns the request id, or 0 after recording a failure.
  std::uint64_t prepare(const std::string& path) {
    auto rid = value_of(client->prepare({{"method", "GET"}, {"url", base + path}}, scopes()));
    EXPECT_TRUE(rid) << rid.error();
    return rid ? rid->get<std::uint64_t>() : 0;
  }

  ReplyValue send(std::uint64_t rid) {
    return await([&](shell::Responder respond) { client->send({{"rid", rid}}, respond); });
  }

  ReplyValue read(std::uint64_t rid) {
    return await([&](shell::Responder respond) { client->read_body({{"rid", rid}}, respond); });
  }

  std::string body(std::uint64_t rid) {
    const ReplyValue whole = read(rid);
    if (!whole) return "failed: " + whole.error();
    return std::string(whole->get_binary().begin(), whole->get_binary().end());
  }

  // Fetches base + path to its body.
  std::string fetch(const std::string& path) {
    const std::uint64_t rid = prepare(path);
    const ReplyValue head = send(rid);
    if (!head) return "failed: " + head.error();
    return body(rid);
  }

  // The test scope is the only plugin scope, and no global scope is set.
  shell::GrantedScopes scopes() const { return {{&scope}, nullptr}; }

  static inline std::optional<TestCertificate> certificate;
  GObjectPtr<SoupServer> server, other_server;
  std::string base, elsewhere;
  shell::Scope scope;
  std::optional<shell::HttpClient> client;
};

TEST_F(HttpClient, AnswersTheHeadThenTheWholeBody) {
  const std::uint64_t rid = prepare("/status");
  const ReplyValue response = send(rid);
  ASSERT_TRUE(response) << response.error();
  EXPECT_EQ((*response)["status"], 201);
  EXPECT_EQ((*response)["url"], base + "/status");
  EXPECT_THAT((*response)["headers"].get<std::vector<std::vector<std::string>>>(),
              ::testing::IsSupersetOf({std::vector<std::string>{"X-Case", "62019CJ0311"},
                                       {"Set-Cookie", "a=1"},
                                       {"Set-Cookie", "b=2"}}));
  EXPECT_EQ(body(rid), "created");
  // Reading the whole body releases the request, so a second read finds no request.
  EXPECT_THAT(read(rid).error(), HasSubstr("no request"));
  EXPECT_EQ(client->open_requests(), 0u);

  EXPECT_EQ(fetch("/chunked"), std::string(200 * 1024, 'x'));
  EXPECT_EQ(fetch("/slow"), "piece;piece;piece;");
  // A 404 is still a successful response, with an empty body.
  EXPECT_EQ(fetch("/missing"), "");
}

TEST_F(HttpClient, ReadsTheBodyAsTextWhenAsked) {
  const auto read_as = [&](std::uint64_t rid, nlohmann::json text) {
    return await([&](shell::Responder respond) {
      client->read_body({{"rid", rid}, {"text", text}}, respond);
    });
  };
  const std::uint64_t rid = prepare("/chunked");
  ASSERT_TRUE(send(rid));
  // The text flag must be a JSON boolean, and the request stays open after this refusal.
  EXPECT_EQ(read_as(rid, "yes").error(), "text must be true or false");
  const ReplyValue whole = read_as(rid, true);
  ASSERT_TRUE(whole) << whole.error();
  EXPECT_EQ(*whole, std::string(200 * 1024, 'x'));
  EXPECT_EQ(client->open_requests(), 0u);
}

TEST_F(HttpClient, FollowsARedirectOnlyInsideTheScope) {
  const std::uint64_t moved = prepare("/moved");
  const ReplyValue redirected = send(moved);
  ASSERT_TRUE(redirected) << redirected.error();
  // The head after a followed redirect reports the final status and address.
  EXPECT_EQ((*redirected)["status"], 201);
  EXPECT_EQ((*redirected)["url"], base + "/status");
  EXPECT_EQ(body(moved), "created");

  // An address inside the scope that redirects to another host.
  scope.allow.push_back(base + "/away");
  for (const std::string& target :
       std::vector<std::string>{elsewhere + "/case", "http://127.0.0.1:1/case"}) {
    // The handler is swapped for each target. The copied target string is freed with the handler.
    soup_server_remove_handler(server.get(), "/away");
    soup_server_add_handler(
        server.get(), "/away",
        +[](SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer data) {
          soup_server_message_set_redirect(message, 302, static_cast<const char*>(data));
        },
        g_strdup(target.c_str()), g_free);
    const std::uint64_t away = prepare("/away");
    const ReplyValue refused = send(away);
    ASSERT_FALSE(refused) << target;
    EXPECT_EQ(refused.error(), "the address " + target + " is outside the HTTP client's scope");
  }
  // The redirect was refused before anything reached the other server.
  EXPECT_EQ(elsewhere_served, 0);
  EXPECT_EQ(client->open_requests(), 0u);
}

TEST_F(HttpClient, CancelStopsAPendingStepAndFreesTheConnection) {
  const std::uint64_t silent = prepare("/silent");
  const ReplyValue cancelled = await([&](shell::Responder respond) {
    client->send({{"rid", silent}}, respond);
    // A second send of the same id fails at once, while the first is still pending.
    client->send({{"rid", silent}}, [](shell::Reply again) {
      EXPECT_EQ(again.error(), "the request has been sent already");
    });
    EXPECT_TRUE(client->cancel({{"rid", silent}}));
  });
  EXPECT_EQ(cancelled.error(), "the request was cancelled");

  // Bodies that never end hold both connections to the host: a third request waits until one
  // of them is cancelled.
  const std::uint64_t first = prepare("/endless"), second = prepare("/endless");
  ASSERT_TRUE(send(first));
  ASSERT_TRUE(send(second));
  auto third = std::make_shared<std::optional<shell::Reply>>();
  const std::uint64_t waiting = prepare("/status");
  client->send({{"rid", waiting}}, [third](shell::Reply head) { *third = std::move(head); });
  // The third request must still be waiting after one second.
  EXPECT_FALSE(run_until([&] { return third->has_value(); }, 1));
  const ReplyValue stopped = await([&](shell::Responder respond) {
    client->read_body({{"rid", first}}, respond);
    EXPECT_TRUE(client->cancel({{"rid", first}}));
  });
  EXPECT_EQ(stopped.error(), "the request was cancelled");
  // A request already cancelled cannot be cancelled again.
  EXPECT_FALSE(client->cancel({{"rid", first}}));
  ASSERT_TRUE(run_until([&] { return third->has_value(); }));
  const ReplyValue head = value_of(**third);
  ASSERT_TRUE(head) << head.error();
  EXPECT_EQ((*head)["status"], 201);
  EXPECT_EQ(body(waiting), "created");
  EXPECT_TRUE(client->cancel({{"rid", second}}));
}

TEST_F(HttpClient, ReleasesWhatThePageLeftUnread) {
  // With a 200 ms expiry, requests that are sent but unread, endless or never sent are all
  // released.
  make_client(std::chrono::milliseconds(200));
  const std::uint64_t unread = prepare("/status");
  ASSERT_TRUE(send(unread));
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(send(prepare("/endless")));
  (void)prepare("/status");  // never sent
  EXPECT_TRUE(run_until([&] { return client->open_requests() == 0; }));
  EXPECT_THAT(read(unread).error(), HasSubstr("no request"));
  EXPECT_EQ(fetch("/status"), "created");

  for (int i = 0; i < 2; ++i) ASSERT_TRUE(send(prepare("/endless")));
  // release_all drops every open request at once, even before its expiry.
  client->release_all();
  EXPECT_EQ(client->open_requests(), 0u);
  EXPECT_EQ(fetch("/status"), "created");
}

TEST_F(HttpClient, RefusesABodyLargerThanItsLimit) {
  make_client(std::chrono::seconds(60), 100 * 1024);
  EXPECT_EQ(fetch("/chunked"), "failed: the response body is larger than 102400 bytes");
  EXPECT_EQ(client->open_requests(), 0u);
}

TEST_F(HttpClient, RefusesAnAddressOutsideTheScopeBeforeAnythingIsSent) {
  const int served = requests_served;
  // Plain HTTP, another host name, a user name and another IP are each refused, with the address
  // in the error.
  for (const std::string url : {"http://127.0.0.1/status", "https://localhost:1/status",
                                "https://user@127.0.0.1:1/status", "https://127.0.0.2/"}) {
    const auto rid = client->prepare({{"url", url}}, scopes());
    ASSERT_FALSE(rid) << url;
    EXPECT_THAT(rid.error(), HasSubstr(url));
  }
  // With no scopes granted, even an in-scope address is refused.
  EXPECT_FALSE(client->prepare({{"url", base + "/status"}}, {}));
  // Gives any request that slipped out a chance to reach the server before counting.
  for (int i = 0; i < 10; ++i) g_main_context_iteration(nullptr, FALSE);
  EXPECT_EQ(requests_served, served);
}

TEST_F(HttpClient, RejectsACertificateItWasNotToldToTrust) {
  // A default client does not trust the test certificate, so the send must fail.
  shell::HttpClient system_trust;
  auto rid = value_of(system_trust.prepare({{"url", base + "/status"}}, scopes()));
  ASSERT_TRUE(rid);
  const ReplyValue response = await([&](shell::Responder respond) {
    system_trust.send({{"rid", *rid}}, respond);
  });
  EXPECT_FALSE(response);
}

}  // namespace
