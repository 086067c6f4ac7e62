/*
 * Checks the analytics sender against a local HTTP collector, and also the cases where nothing may
 * be sent. A hit has two stages: call_google_analytics starts the request, and a completion in a
 * later frame logs the outcome. The tests therefore wait for the client to become idle and advance
 * a frame before they read the log. The settings override comes before nativeInit, because a
 * refused setting is reported during the launch.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "CollectServer.h"
#include "ShellFixture.h"
#include "kestrel/HttpClient.h"
#include "shell/AnalyticsSettings.h"
#include "shell/GoogleAnalytics.h"
#include "shell/Main_Screen.h"
#include "shell/SplashActivity.h"

using namespace kestrel;

namespace {

// A port on 127.0.0.1 that nobody listens on.
int closedPort() {
    // The address leaves the port at 0, so bind lets the system pick a free one and getsockname
    // reads it back. The socket never listens and is closed again; only its number is used.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    // The port is stored in network byte order: the bytes 0x1F 0x90, for example, become 8080.
    return ntohs(address.sin_port);
}

// Only the host varies between callers. An empty one turns sending off, and the other fields are
// values the sender accepts.
AnalyticsSettings settingsFor(const std::string& host) {
    AnalyticsSettings settings;
    settings.host = host;
    settings.propertyId = "UA-1234-5";
    settings.displayName = "Velvetine";
    settings.applicationId = "com.quillmoss.velvetine";
    return settings;
}

class GoogleAnalyticsTest : public ShellFixture {
  protected:
    // Starts the game with these settings and sends one hit from the splash.
    void sendHit(const std::string& host, const std::string& screen = "VelvetineMainScreen") {
        AnalyticsSettings::setOverride(settingsFor(host));
        nativeInit();
        GoogleAnalytics* node = GoogleAnalytics::create();
        runningLayer<SplashActivity>()->addChild(node);
        // Drops the lines of the launch, so the log then holds what this hit and its completion
        // write.
        log().clear();
        node->call_google_analytics(screen);
    }
    // The exchange ends, and its completion runs in the next frame.
    std::string finish() {
        // Idle means that the network part is over, not that the result was handled. Standard
        // output is captured around the one frame that runs the completion, because the response
        // body is printed there and not logged.
        EXPECT_TRUE(HttpClient::shared().waitUntilIdle(20));
        testing::internal::CaptureStdout();
        advanceFrames(1);
        return testing::internal::GetCapturedStdout();
    }
    // As a member, the collector listens from before SetUp until after TearDown, so a request
    // still open when a test body ends finds it there.
    CollectServer server;
};

// Tests that talk to a real socket on 127.0.0.1 (CTest label network).
class GoogleAnalyticsNetworkTest : public GoogleAnalyticsTest {};

TEST_F(GoogleAnalyticsNetworkTest, AnAnsweredHitIsLoggedAsASuccess) {
    sendHit(server.host());
    const std::string out = finish();
    EXPECT_EQ(logLines(), (std::vector<std::string>{
                              "POST test1 completed",
                              "response code: 200",
                              "response code: HTTP Status Code: 200, tag = POST test1",
                              "Success. Thank You",
                          }));
    EXPECT_EQ(out, "Http Test, dump data: collected\n");
    // The cid value reads as the display name Velvetine followed directly by the property id
    // UA-1234-5, and cd carries the screen name given to the call.
    EXPECT_EQ(server.targets(),
              std::vector<std::string>{
                  "/collect?v=1&ul=en-us&t=appview&sr=768x1024&an=Velvetine&a=448166238"
                  "&tid=UA-1234-5&aid=com.quillmoss.velvetine&cid=VelvetineUA-1234-5&_u=.sB"
                  "&av=29.1.7&_v=ma1b3&cd=VelvetineMainScreen&qt=2500&z=185"});
}

TEST_F(GoogleAnalyticsNetworkTest, AnErrorStatusIsACompletedExchange) {
    server.answerWith(404);
    sendHit(server.host(), "VelvetineHairSalon");
    const std::string out = finish();
    // With a 404 the body is still dumped, but neither the success line nor "response failed" is
    // written.
    EXPECT_EQ(logLines(), (std::vector<std::string>{
                              "POST test1 completed",
                              "response code: 404",
                              "response code: HTTP Status Code: 404, tag = POST test1",
                          }));
    EXPECT_EQ(out, "Http Test, dump data: no collector here\n");
    ASSERT_EQ(server.targets().size(), 1u);
    // The & on both sides makes the match cover the whole value, so a longer or shortened screen
    // name would fail.
    EXPECT_NE(server.targets()[0].find("&cd=VelvetineHairSalon&"), std::string::npos);
}

TEST_F(GoogleAnalyticsNetworkTest, NoConnectionIsLoggedAsAFailure) {
    sendHit("127.0.0.1:" + std::to_string(closedPort()));
    const std::string out = finish();
    const std::vector<std::string> lines = logLines();
    // An ASSERT, because the indexing below needs all five lines. The error text itself is left
    // open: the last line needs only its prefix and something after it.
    ASSERT_EQ(lines.size(), 5u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "POST test1 completed");
    EXPECT_EQ(lines[1], "response code: 0");
    EXPECT_EQ(lines[2], "response code: HTTP Status Code: 0, tag = POST test1");
    EXPECT_EQ(lines[3], "response failed");
    EXPECT_EQ(lines[4].rfind("error buffer: ", 0), 0u);
    EXPECT_GT(lines[4].size(), std::string("error buffer: ").size());
    EXPECT_EQ(out, "");
}

TEST_F(GoogleAnalyticsNetworkTest, TheCompletionComesEvenAfterTheSceneIsGone) {
    sendHit(server.host());
    // The sending node is a child of the splash, so its scene is replaced while the hit may still
    // be under way. The change of scene logs lines of its own, which is why the end looks for one
    // line and not a full list.
    tap(Point(398, 177));  // the splash gives way to the title
    advanceFrames(1);
    ASSERT_NE(runningLayer<Main_Screen>(), nullptr);
    finish();
    EXPECT_TRUE(log().contains("Success. Thank You"));
}

TEST_F(GoogleAnalyticsNetworkTest, EachCallSendsItsOwnHit) {
    sendHit(server.host());
    GoogleAnalytics* second = GoogleAnalytics::create();
    runningLayer<SplashActivity>()->addChild(second);
    second->call_google_analytics("VelvetineMainScreen");
    finish();
    EXPECT_EQ(server.targets().size(), 2u);
    EXPECT_EQ(log().count("Success. Thank You"), 2u);
}

class AnalyticsOff : public ShellFixture {};

TEST_F(AnalyticsOff, NoHostMeansNoRequestAndOneLine) {
    AnalyticsSettings::setOverride(settingsFor(""));
    nativeInit();
    int sent = 0;
    // Requests are counted at the client, so no collector is needed to show that none was sent.
    HttpClient::shared().setSendListener([&](const HttpRequest&) { ++sent; });
    GoogleAnalytics* node = GoogleAnalytics::create();
    runningLayer<SplashActivity>()->addChild(node);
    log().clear();
    node->call_google_analytics("VelvetineLevelScreen");
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(logLines(),
              std::vector<std::string>{
                  "Analytics hit VelvetineLevelScreen not sent: no analytics host is set"});
}

TEST_F(AnalyticsOff, ARefusedSettingIsLoggedAtStartAndNothingIsSent) {
    // A host is set here, so the silence comes from the refused property id: one bad value stops
    // sending altogether.
    AnalyticsSettings settings = settingsFor("127.0.0.1:9");
    settings.propertyId = "UA 1234";
    AnalyticsSettings::setOverride(settings);
    nativeInit();
    EXPECT_EQ(log().count("Analytics settings refused: property id \"UA 1234\""), 1u);
    int sent = 0;
    HttpClient::shared().setSendListener([&](const HttpRequest&) { ++sent; });
    GoogleAnalytics* node = GoogleAnalytics::create();
    runningLayer<SplashActivity>()->addChild(node);
    node->call_google_analytics("VelvetineMainScreen");
    EXPECT_EQ(sent, 0);
    EXPECT_TRUE(
        log().contains("Analytics hit VelvetineMainScreen not sent: the analytics settings were "
                       "refused at start"));
}

TEST_F(AnalyticsOff, NoResponseDoesNothing) {
    nativeInit();
    GoogleAnalytics* node = GoogleAnalytics::create();
    log().clear();
    // With a null response the handler has to return before it reads a status, and not even the
    // "completed" line is logged.
    node->onHttpRequestCompleted(nullptr, nullptr);
    EXPECT_TRUE(logLines().empty());
}

}  // namespace
