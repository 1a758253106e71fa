// SPDX-License-Identifier: MIT
// The real client against a real server on loopback.
#include <gtest/gtest.h>

#include <QSet>
#include <mutex>

#include "platform/network/qt_http_client.h"
#include "support/wait_until.h"
#include "support/web_server.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace quillo {

static std::ostream& operator<<(std::ostream& out, ErrorKind kind) {
    return out << "error " << int(kind);
}

namespace {

using testing::waitUntil;
using testing::WebServer;

/// Names that stand for what a test says, each list for one look-up and the last one for the rest.
class Names {
public:
    void set(const QString& name, QList<QStringList> addresses) {
        const std::lock_guard lock(m_mutex);
        m_names.insert(name, std::move(addresses));
    }

    [[nodiscard]] HostResolver resolver() {
        return [this](const QString& name, QObject* context,
                      std::function<void(const QList<QHostAddress>&)> found) {
            QMetaObject::invokeMethod(
                context, [addresses = next(name), found = std::move(found)] { found(addresses); },
                Qt::QueuedConnection);
        };
    }

private:
    [[nodiscard]] QList<QHostAddress> next(const QString& name) {
        const std::lock_guard lock(m_mutex);
        QList<QStringList>& lists = m_names[name];
        const QStringList texts = lists.size() > 1 ? lists.takeFirst() : lists.value(0);
        QList<QHostAddress> addresses;
        for (const QString& text : texts) {
            addresses.append(QHostAddress(text));
        }
        return addresses;
    }

    std::mutex m_mutex;
    QHash<QString, QList<QStringList>> m_names;
};

HttpRequest asPerson(const QString& url) {
    HttpRequest request;
    request.url = QUrl(url);
    request.origin = HttpRequest::Origin::Person;
    request.largestBodyBytes = 1'000'000;
    return request;
}

HttpRequest asDocument(const QString& url, const QString& ownServer = {}) {
    HttpRequest request = asPerson(url);
    request.origin = HttpRequest::Origin::Document;
    request.ownServer = ownServer;
    return request;
}

class HttpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* variable :
             {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"}) {
            qunsetenv(variable);
        }
    }

    Result<HttpResponse> get(const HttpRequest& request) {
        std::mutex mutex;
        std::optional<Result<HttpResponse>> answer;
        QtHttpClient client(m_names.resolver());
        client.get(request, [&](Result<HttpResponse> result) {
            const std::lock_guard lock(mutex);
            answer = std::move(result);
        });
        const bool hasCome = waitUntil([&] {
            const std::lock_guard lock(mutex);
            return answer.has_value();
        });
        EXPECT_TRUE(hasCome) << "no answer";
        return hasCome ? *answer : failure(ErrorKind::Failed, u"no answer"_s);
    }

    Result<HttpResponse> get(const QByteArray& path) {
        return get(asPerson(m_server.address(QString::fromLatin1(path))));
    }

    Names m_names;
    WebServer m_server;
};

void trickle(QTcpSocket& connection) {
    connection.write("HTTP/1.1 200 OK\r\n\r\n");
    auto* timer = new QTimer(&connection);
    QObject::connect(timer, &QTimer::timeout, &connection,
                     [&connection] { connection.write("."); });
    timer->start(20ms);
}

TEST_F(HttpClientTest, AResponseWithAnyStatusIsNone) {
    m_server.on("/ok",
                WebServer::response("body", "200 OK", "Content-Type: text/x; charset=y\r\n"));
    m_server.on("/until-closed", "HTTP/1.1 200 OK\r\n\r\nbody");
    m_server.on("/chunked",
                "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nbody\r\n0\r\n\r\n");
    const struct {
        QByteArray path;
        int status;
        QByteArray body;
    } rows[] = {
        {"/ok", 200, "body"},
        {"/until-closed", 200, "body"},
        {"/chunked", 200, "body"},
        {"/missing", 404, "nothing here"},
    };
    for (const QByteArray status : {"400", "403", "418", "500", "503"}) {
        m_server.on('/' + status, WebServer::response("why", status + " No"));
        const auto response = get('/' + status);
        ASSERT_TRUE(response.has_value()) << status.toStdString();
        EXPECT_EQ(response->status, status.toInt());
        EXPECT_EQ(response->body, "why");
    }
    for (const auto& row : rows) {
        const auto response = get(row.path);
        ASSERT_TRUE(response.has_value()) << row.path.toStdString();
        EXPECT_EQ(response->status, row.status);
        EXPECT_EQ(response->body, row.body);
        EXPECT_EQ(response->server, u"127.0.0.1"_s);
    }
    EXPECT_EQ(get("/ok")->contentType, "text/x; charset=y");
}

TEST_F(HttpClientTest, WhatIsNoResponseIsAnError) {
    m_server.on("/cut", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nonly this");
    m_server.on("/cut-head", "HTTP/1.1 200 OK\r\nContent-Le");
    m_server.on("/cut-chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n400\r\nbo");
    m_server.on("/closed", "");
    m_server.on("/garbage", "220 mail.example ESMTP\r\n\r\n");
    m_server.on("/silent", [](QTcpSocket&) {});
    m_server.on("/trickle", trickle);
    const struct {
        QByteArray path;
        ErrorKind kind;
    } rows[] = {
        {"/cut", ErrorKind::Failed},       {"/cut-head", ErrorKind::Failed},
        {"/cut-chunk", ErrorKind::Failed}, {"/closed", ErrorKind::Failed},
        {"/garbage", ErrorKind::Failed},   {"/silent", ErrorKind::TimedOut},
        {"/trickle", ErrorKind::TimedOut},
    };
    for (const auto& row : rows) {
        HttpRequest request = asPerson(m_server.address(QString::fromLatin1(row.path)));
        request.timeout = 400ms;
        const auto response = get(request);
        ASSERT_FALSE(response.has_value()) << row.path.toStdString();
        EXPECT_EQ(response.error().kind, row.kind) << row.path.toStdString();
        EXPECT_FALSE(response.error().text.contains(u"127.0.0.1"_s));
    }
    EXPECT_EQ(get(asPerson(u"http://nobody.test/"_s)).error().kind, ErrorKind::Failed);
    EXPECT_EQ(get(asPerson(u"http://127.0.0.1:1/"_s)).error().kind, ErrorKind::Failed);
}

TEST_F(HttpClientTest, FollowsFiveRedirectsWithinTheWeb) {
    m_server.on("/5", WebServer::redirect("/4", "301 Moved"));
    m_server.on("/4", WebServer::redirect("3", "302 Found"));
    m_server.on("/3",
                WebServer::redirect("//127.0.0.1:" + QByteArray::number(m_server.port()) + "/2",
                                    "303 See Other"));
    m_server.on("/2", WebServer::redirect("?1", "307 Temporary"));
    m_server.on("/2?1", WebServer::redirect("/0#part", "308 Permanent"));
    m_server.on("/0", WebServer::response("here"));
    const auto response = get("/5");
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->body, "here");
    EXPECT_EQ(response->url, QUrl(m_server.address(u"/0"_s)));
    m_server.on("/6", WebServer::redirect("/5"));
    EXPECT_EQ(get("/6").error().kind, ErrorKind::Malformed);
    m_server.on("/loop", WebServer::redirect("/loop"));
    const auto before = m_server.requests().size();
    EXPECT_EQ(get("/loop").error().kind, ErrorKind::Malformed);
    EXPECT_EQ(m_server.requests().size() - before, 6);
}

TEST_F(HttpClientTest, ARedirectLeadsNeitherOutOfTheWebNorIntoTheNetwork) {
    const QByteArray port = QByteArray::number(m_server.port());
    const QByteArray locations[] = {
        "file:///etc/hostname",
        "ftp://127.0.0.1/",
        "javascript:alert(1)",
        "data:text/html,x",
        "http:///x",
        "http://127.0.0.2:" + port + "/x",
        "http://[::1]:" + port + "/x",
        "http://[::ffff:127.0.0.2]:" + port + "/x",
        "http://2130706434:" + port + "/x",
        "http://inside.test:" + port + "/x",
        "http://0.0.0.0:" + port + "/x",
        "http://192.168.1.1/x",
        "http://169.254.169.254/x",
    };
    m_names.set(u"inside.test"_s, {{u"127.0.0.2"_s}});
    for (const QByteArray& location : locations) {
        m_server.on("/away", WebServer::redirect(location));
        const auto before = m_server.requests().size();
        const auto response = get("/away");
        ASSERT_FALSE(response.has_value()) << location.toStdString();
        EXPECT_EQ(response.error().kind, ErrorKind::NotPermitted) << location.toStdString();
        EXPECT_EQ(m_server.requests().size() - before, 1) << location.toStdString();
    }
}

TEST_F(HttpClientTest, ADocumentsAddressIsFetchedInsideTheNetworkFromItsOwnServerAlone) {
    m_server.on("/image", WebServer::response("image"));
    m_names.set(u"page.test"_s, {{u"127.0.0.1"_s}});
    m_names.set(u"mixed.test"_s, {{u"10.0.0.1"_s, u"127.0.0.1"_s}});
    const struct {
        QString host;
        QString ownServer;
        bool isFetched;
    } rows[] = {
        {u"127.0.0.1"_s, {}, false},
        {u"127.0.0.1"_s, u"127.0.0.2"_s, false},
        {u"127.0.0.1"_s, u"127.0.0.1"_s, true},
        {u"127.0.0.1"_s, u"::ffff:127.0.0.1"_s, true},
        {u"page.test"_s, {}, false},
        {u"page.test"_s, u"8.8.8.8"_s, false},
        {u"page.test"_s, u"127.0.0.1"_s, true},
        {u"mixed.test"_s, u"127.0.0.1"_s, true},
    };
    for (const auto& row : rows) {
        const auto before = m_server.requests().size();
        const auto response =
            get(asDocument(m_server.address(u"/image"_s, row.host), row.ownServer));
        EXPECT_EQ(response.has_value(), row.isFetched) << row.host.toStdString();
        EXPECT_EQ(m_server.requests().size() - before, row.isFetched ? 1 : 0);
        EXPECT_TRUE(response || response.error().kind == ErrorKind::NotPermitted);
    }
}

TEST_F(HttpClientTest, ANameThatChangesItsAddressMeanwhileGainsNothing) {
    m_server.on("/", WebServer::response("page"));
    // For the page it stands for one machine, for the image for another.
    m_names.set(u"page.test"_s, {{u"127.0.0.1"_s}, {u"127.0.0.2"_s}});
    const auto page = get(asPerson(m_server.address(u"/"_s, u"page.test"_s)));
    ASSERT_TRUE(page.has_value());
    const auto image = get(asDocument(m_server.address(u"/"_s, u"page.test"_s), page->server));
    EXPECT_EQ(image.error().kind, ErrorKind::NotPermitted);
    EXPECT_EQ(m_server.requests().size(), 1);
    // A redirect to the same name is judged anew.
    m_names.set(u"page.test"_s, {{u"127.0.0.1"_s}, {u"127.0.0.2"_s}});
    m_server.on("/again", WebServer::redirect("/"));
    EXPECT_EQ(get(asPerson(m_server.address(u"/again"_s, u"page.test"_s))).error().kind,
              ErrorKind::NotPermitted);
}

TEST_F(HttpClientTest, TriesTheNextAddressOfANameThatDoesNotAnswer) {
    // Listens on one address only, unlike the test's other server.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress(u"127.0.0.3"_s)));
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
        WebServer::sendAndClose(*server.nextPendingConnection(), WebServer::response("third"));
    });
    m_names.set(u"page.test"_s, {{u"127.0.0.4"_s, u"127.0.0.3"_s}});
    const auto response = get(asPerson(u"http://page.test:%1/"_s.arg(server.serverPort())));
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->body, "third");
    EXPECT_EQ(response->server, u"127.0.0.3"_s);
}

TEST_F(HttpClientTest, SendsTheRequestAndNothingElse) {
    m_names.set(u"page.test"_s, {{u"127.0.0.1"_s}});
    m_server.on("/a?q=1", WebServer::response({}, "302 Found",
                                              "Location: /b\r\nSet-Cookie: id=1; Path=/\r\n"));
    m_server.on("/b",
                WebServer::response("x", "200 OK", "Set-Cookie: id=2; Path=/\r\nETag: \"1\"\r\n"));
    m_server.on("/locked", WebServer::response("", "401 Unauthorized",
                                               "WWW-Authenticate: Basic realm=\"x\"\r\n"));
    QtHttpClient client(m_names.resolver());
    std::atomic<int> answers = 0;
    for (const char* path : {"/a?q=1", "/b", "/locked"}) {
        HttpRequest request =
            asPerson(u"http://user:secret@page.test:%1%2#part"_s.arg(m_server.port())
                         .arg(QLatin1StringView(path)));
        request.userAgent = "Test/1";
        const int before = answers;
        client.get(request, [&](const Result<HttpResponse>&) { ++answers; });
        ASSERT_TRUE(waitUntil([&] { return answers > before; }));
    }
    ASSERT_EQ(m_server.requests().size(), 4);
    for (const QByteArray& head : m_server.requests()) {
        QList<QByteArray> lines = head.trimmed().split('\n');
        const QByteArray first = lines.takeFirst().trimmed();
        EXPECT_TRUE(first.startsWith("GET /") && first.endsWith(" HTTP/1.1"))
            << first.toStdString();
        EXPECT_FALSE(head.contains("secret") || head.contains("part") || head.contains("id="));
        QSet<QByteArray> fields;
        for (const QByteArray& line : lines) {
            fields.insert(line.trimmed());
        }
        const QSet<QByteArray> expected{"Host: page.test:" + QByteArray::number(m_server.port()),
                                        "Accept-Language: *", "User-Agent: Test/1",
                                        "Connection: Keep-Alive"};
        QSet<QByteArray> others = fields - expected;
        EXPECT_EQ((fields & expected).size(), expected.size()) << head.toStdString();
        ASSERT_EQ(others.size(), 1) << head.toStdString();
        EXPECT_TRUE(others.begin()->startsWith("Accept-Encoding: ")) << head.toStdString();
    }
}

TEST_F(HttpClientTest, ABodyIsAsLargeAsAllowedAndNoLarger) {
    constexpr qint64 kLimit = 4'999'999;
    const struct {
        qint64 size;
        bool isAnnounced;
        HttpRequest::Excess excess;
        qint64 received;  ///< -1: TooLarge.
    } rows[] = {
        {kLimit, true, HttpRequest::Excess::Refuse, kLimit},
        {kLimit, false, HttpRequest::Excess::Refuse, kLimit},
        {kLimit + 1, true, HttpRequest::Excess::Refuse, -1},
        {kLimit + 1, false, HttpRequest::Excess::Refuse, -1},
        {kLimit, true, HttpRequest::Excess::Cut, kLimit},
        {kLimit + 1, true, HttpRequest::Excess::Cut, kLimit},
        {kLimit + 1, false, HttpRequest::Excess::Cut, kLimit},
    };
    for (const auto& row : rows) {
        const QByteArray body(row.size, 'x');
        m_server.on("/body",
                    row.isAnnounced ? WebServer::response(body) : "HTTP/1.1 200 OK\r\n\r\n" + body);
        HttpRequest request = asPerson(m_server.address(u"/body"_s));
        request.largestBodyBytes = kLimit;
        request.excess = row.excess;
        const auto response = get(request);
        EXPECT_EQ(response ? response->body.size() : -1, row.received) << row.size;
        EXPECT_TRUE(response || response.error().kind == ErrorKind::TooLarge);
    }
}

TEST_F(HttpClientTest, LeavesMostOfAHugePageWithItsServer) {
    constexpr qint64 kPage = 50'000'000;
    qint64 sent = 0;
    m_server.on("/huge", [&sent](QTcpSocket& connection) {
        connection.write("HTTP/1.1 200 OK\r\n\r\n");
        QObject::connect(&connection, &QTcpSocket::bytesWritten, &connection, [&] {
            if (sent < kPage && connection.bytesToWrite() < 100'000) {
                sent += connection.write(QByteArray(100'000, 'x'));
            }
        });
    });
    HttpRequest request = asPerson(m_server.address(u"/huge"_s));
    request.largestBodyBytes = 2'000'000;
    request.excess = HttpRequest::Excess::Cut;
    const auto response = get(request);
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->body.size(), 2'000'000);
    EXPECT_LT(sent, kPage / 2);
}

TEST_F(HttpClientTest, ABodyComesInPiecesUntilItIsStopped) {
    constexpr qint64 kSize = 3'000'000;
    m_server.on("/file", WebServer::response(QByteArray(kSize, 'x')));
    m_server.on("/missing", WebServer::response("why", "404 No"));
    m_server.on("/trickle", trickle);
    m_server.on("/silent", [](QTcpSocket&) {});
    std::atomic<qint64> received = 0;
    std::stop_source stop;
    HttpRequest request = asPerson(m_server.address(u"/file"_s));
    request.largestBodyBytes = kSize;
    request.stop = stop.get_token();
    request.onPiece = [&](const QByteArray& piece) { received += piece.size(); };
    const auto response = get(request);
    EXPECT_EQ(response ? response->body : "none", QByteArray());
    EXPECT_EQ(received, kSize);
    EXPECT_TRUE(m_server.requests().constLast().contains("Accept-Encoding: identity\r\n"));
    request.largestBodyBytes = kSize - 1;
    EXPECT_EQ(get(request).error().kind, ErrorKind::TooLarge);
    request.url = QUrl(m_server.address(u"/missing"_s));
    received = 0;
    EXPECT_EQ(get(request)->status, 404);
    EXPECT_EQ(received, 0) << "what an error says is not the file";
    request.url = QUrl(m_server.address(u"/trickle"_s));
    request.timeout = 60s;
    request.onPiece = [&](const QByteArray&) { stop.request_stop(); };
    EXPECT_EQ(get(request).error().kind, ErrorKind::Failed);
    request.url = QUrl(m_server.address(u"/silent"_s));
    const auto before = m_server.requests().size();
    EXPECT_EQ(get(request).error().kind, ErrorKind::Failed) << "stopped before it begins";
    EXPECT_EQ(m_server.requests().size(), before);
}

TEST_F(HttpClientTest, APackedBodyIsBoundedByWhatComesOutOfIt) {
    const QByteArray packed = qCompress(QByteArray(100'000'000, 'x')).sliced(4);
    ASSERT_LT(packed.size(), 200'000);
    m_server.on("/bomb", WebServer::response(packed, "200 OK", "Content-Encoding: deflate\r\n"));
    HttpRequest request = asPerson(m_server.address(u"/bomb"_s));
    EXPECT_EQ(get(request).error().kind, ErrorKind::TooLarge);
    request.excess = HttpRequest::Excess::Cut;
    EXPECT_EQ(get(request)->body, QByteArray(1'000'000, 'x'));
}

TEST_F(HttpClientTest, BelievesACertificateOnlyForItsNameAndFromAKnownAuthority) {
    const auto server = WebServer::withTls();
    server->on("/", WebServer::response("secure"));
    m_names.set(u"page.test"_s, {{u"127.0.0.1"_s}});
    m_names.set(u"other.test"_s, {{u"127.0.0.1"_s}});
    const auto ask = [&](const QString& host) {
        return get(asPerson(u"https://%1:%2/"_s.arg(host).arg(server->port())));
    };
    EXPECT_EQ(ask(u"page.test"_s).error().kind, ErrorKind::Failed);
    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    QSslConfiguration known = before;
    known.addCaCertificates(QStringLiteral(QUILLO_TEST_DATA "/tls/authority.pem"));
    QSslConfiguration::setDefaultConfiguration(known);
    const auto response = ask(u"page.test"_s);
    EXPECT_EQ(response ? response->body : response.error().text.toUtf8(), "secure");
    EXPECT_EQ(ask(u"other.test"_s).error().kind, ErrorKind::Failed);
    EXPECT_EQ(ask(u"127.0.0.1"_s).error().kind, ErrorKind::Failed);
    // Where only https will do, neither the address nor a redirect is anything else.
    server->on("/plain", WebServer::redirect(m_server.address(u"/"_s).toLatin1()));
    for (const QString& url : {m_server.address(u"/"_s, u"page.test"_s),
                               u"https://page.test:%1/plain"_s.arg(server->port())}) {
        HttpRequest request = asPerson(url);
        request.transport = HttpRequest::Transport::Tls;
        EXPECT_EQ(get(request).error().kind, ErrorKind::NotPermitted) << url.toStdString();
    }
    EXPECT_EQ(m_server.requests().size(), 0);
    QSslConfiguration::setDefaultConfiguration(before);
    EXPECT_EQ(server->requests().size(), 2);
}

TEST(SystemResolverTest, FindsThisMachineAndForgetsWhatNobodyWaitsForAnyMore) {
    const HostResolver resolver = systemResolver();
    std::optional<QList<QHostAddress>> found;
    QObject context;
    resolver(u"localhost"_s, &context, [&](const auto& addresses) { found = addresses; });
    ASSERT_TRUE(waitUntil([&] { return found.has_value(); }));
    EXPECT_TRUE(found->contains(QHostAddress(QHostAddress::LocalHost)) ||
                found->contains(QHostAddress(QHostAddress::LocalHostIPv6)));
    found.reset();
    resolver(u"no..name"_s, &context, [&](const auto& addresses) { found = addresses; });
    ASSERT_TRUE(waitUntil([&] { return found.has_value(); }));
    EXPECT_TRUE(found->isEmpty());
    for (int i = 0; i < 50; ++i) {
        QObject gone;
        resolver(u"localhost"_s, &gone, [](const auto&) { ADD_FAILURE() << "answered the dead"; });
    }
    QCoreApplication::processEvents();
}

TEST_F(HttpClientTest, AtMostFourAreUnderWayAndNoneOutlivesTheClient) {
    m_server.on("/silent", [](QTcpSocket&) {});
    std::atomic<int> answers = 0;
    {
        QtHttpClient client(m_names.resolver());
        for (int i = 0; i < 10; ++i) {
            HttpRequest request = asPerson(m_server.address(u"/silent"_s));
            request.timeout = i < 2 ? 200ms : 60s;
            client.get(request, [&](const Result<HttpResponse>&) { ++answers; });
        }
        EXPECT_TRUE(waitUntil([&] { return m_server.requests().size() == 4; }));
        EXPECT_EQ(answers, 0);
        EXPECT_TRUE(waitUntil([&] { return m_server.requests().size() == 6; }));
        EXPECT_EQ(answers, 2);
    }
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(m_server.requests().size(), 6);
}

}  // namespace
}  // namespace quillo
