/*
 * Checks how analytics settings turn into a hit URL, which values they refuse, and when a hit may
 * be sent. Each test starts from the valid values of sample() and changes only what it is about.
 * The URL tests and the table of problems work on a settings object directly. The last two tests
 * go through shared state in a fixed order: setOverride puts the values in place, start judges
 * them, canSend gives the verdict, and clearOverride takes the values away again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrel/Log.h"
#include "shell/AnalyticsSettings.h"

namespace {

AnalyticsSettings sample() {
    AnalyticsSettings settings;
    settings.host = "127.0.0.1:8080";
    settings.propertyId = "UA-1234-5";
    settings.displayName = "Velvetine";
    settings.applicationId = "com.quillmoss.velvetine";
    return settings;
}

// Splits the query into its fields, in order.
std::vector<std::string> fields(const std::string& url) {
    std::vector<std::string> out;
    const std::size_t query = url.find('?');
    // Needs a URL with a '?'. Without one, find returns npos, the addition wraps to 0 and the
    // split begins at the scheme.
    std::size_t begin = query + 1;
    // The bound is inclusive so that an empty last field still counts: "x?a&" has size 4, the
    // second round begins at 4 and adds "". After the last field begin is size + 1, which ends the
    // loop.
    while (begin <= url.size()) {
        std::size_t end = url.find('&', begin);
        if (end == std::string::npos) end = url.size();
        out.push_back(url.substr(begin, end - begin));
        begin = end + 1;
    }
    return out;
}

TEST(AnalyticsHit, UrlFieldByField) {
    const std::string url = sample().hitUrl(768, 1024, "VelvetineMainScreen");
    EXPECT_EQ(url.substr(0, url.find('?')), "http://127.0.0.1:8080/collect");
    // The order matters, since the vectors are compared element by element. The cid value is the
    // display name directly followed by the property id, and sr is width before height.
    const std::vector<std::string> expected = {
        "v=1",
        "ul=en-us",
        "t=appview",
        "sr=768x1024",
        "an=Velvetine",
        "a=448166238",
        "tid=UA-1234-5",
        "aid=com.quillmoss.velvetine",
        "cid=VelvetineUA-1234-5",
        "_u=.sB",
        "av=29.1.7",
        "_v=ma1b3",
        "cd=VelvetineMainScreen",
        "qt=2500",
        "z=185",
    };
    EXPECT_EQ(fields(url), expected);
    EXPECT_EQ(url,
              "http://127.0.0.1:8080/collect?v=1&ul=en-us&t=appview&sr=768x1024&an=Velvetine"
              "&a=448166238&tid=UA-1234-5&aid=com.quillmoss.velvetine&cid=VelvetineUA-1234-5"
              "&_u=.sB&av=29.1.7&_v=ma1b3&cd=VelvetineMainScreen&qt=2500&z=185");
}

TEST(AnalyticsHit, ResolutionIsTheWindowSizeInWholeUnits) {
    // The fraction is dropped, not rounded: 767.9 gives 767, where rounding would give 768. Index
    // 3 relies on sr being the fourth field.
    const std::vector<std::string> f = fields(sample().hitUrl(767.9f, 1024.5f, "X"));
    EXPECT_EQ(f[3], "sr=767x1024");
}

TEST(AnalyticsSettings, ValuesThatCannotStandInAQueryAreProblems) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(AnalyticsSettings&);
        bool refused;
    };
    // The port cases sit on both sides of each limit: 0 and 65536 are refused, 65535 passes. An
    // empty host is no problem here, though it stops sending later. A percent sign is refused even
    // where it forms a valid escape such as %20.
    const Case cases[] = {
        {"sample", [](AnalyticsSettings&) {}, false},
        {"no host", [](AnalyticsSettings& a) { a.host = ""; }, false},
        {"plain host", [](AnalyticsSettings& a) { a.host = "collect.example.org"; }, false},
        {"ampersand in name", [](AnalyticsSettings& a) { a.displayName = "Velvet&ine"; }, true},
        {"blank in name", [](AnalyticsSettings& a) { a.displayName = "Velvet ine"; }, true},
        {"equals in id", [](AnalyticsSettings& a) { a.propertyId = "UA=1"; }, true},
        {"hash in app id", [](AnalyticsSettings& a) { a.applicationId = "com#x"; }, true},
        {"percent in app id", [](AnalyticsSettings& a) { a.applicationId = "com%20x"; }, true},
        {"plus in id", [](AnalyticsSettings& a) { a.propertyId = "UA+1"; }, true},
        {"non-ASCII in name", [](AnalyticsSettings& a) { a.displayName = "Velv\xC3\xA9tine"; },
         true},
        {"tilde and dots", [](AnalyticsSettings& a) { a.displayName = "Vel.vet_ine~2"; }, false},
        {"path in host", [](AnalyticsSettings& a) { a.host = "example.org/x"; }, true},
        {"query in host", [](AnalyticsSettings& a) { a.host = "example.org?x"; }, true},
        {"scheme in host", [](AnalyticsSettings& a) { a.host = "http://example.org"; }, true},
        {"empty port", [](AnalyticsSettings& a) { a.host = "example.org:"; }, true},
        {"port 0", [](AnalyticsSettings& a) { a.host = "example.org:0"; }, true},
        {"port too big", [](AnalyticsSettings& a) { a.host = "example.org:65536"; }, true},
        {"port 65535", [](AnalyticsSettings& a) { a.host = "example.org:65535"; }, false},
        {"only a port", [](AnalyticsSettings& a) { a.host = ":80"; }, true},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one case's change out of the next.
        AnalyticsSettings settings = sample();
        c.change(settings);
        EXPECT_EQ(!settings.problem().empty(), c.refused) << c.what << ": " << settings.problem();
    }
}

TEST(AnalyticsSettings, ARefusedValueIsLoggedAtStartAndStopsEveryHit) {
    // The capture has to exist before start runs, because the refusal is reported there, in a
    // single line.
    kestrel::LogCapture log;
    AnalyticsSettings settings = sample();
    settings.displayName = "Velvet&ine";
    AnalyticsSettings::setOverride(settings);
    AnalyticsSettings::start();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("display name \"Velvet&ine\""), std::string::npos)
        << log.lines()[0];
    std::string why;
    EXPECT_FALSE(AnalyticsSettings::canSend(&why));
    EXPECT_EQ(why, "the analytics settings were refused at start");

    // A refusal is not final: a second start with good values lifts it, and canSend then empties
    // the reason left in the string by the earlier call.
    AnalyticsSettings::setOverride(sample());
    AnalyticsSettings::start();
    EXPECT_TRUE(AnalyticsSettings::canSend(&why));
    EXPECT_EQ(why, "");
    EXPECT_EQ(AnalyticsSettings::active().host, "127.0.0.1:8080");
    AnalyticsSettings::clearOverride();
}

// A missing host is a valid way to have no analytics, so start logs nothing and canSend gives a
// different reason from the one for refused values.
TEST(AnalyticsSettings, NoHostMeansNoHit) {
    AnalyticsSettings settings = sample();
    settings.host.clear();
    AnalyticsSettings::setOverride(settings);
    kestrel::LogCapture log;
    AnalyticsSettings::start();
    EXPECT_TRUE(log.lines().empty());
    std::string why;
    EXPECT_FALSE(AnalyticsSettings::canSend(&why));
    EXPECT_EQ(why, "no analytics host is set");
    AnalyticsSettings::clearOverride();
}

}  // namespace
