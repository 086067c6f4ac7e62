#pragma once

#include <string>

// Where and as whom the screen-view hits are sent. The values come from the
// build (VELVETINE_ANALYTICS_* cache variables) unless the runner or a test
// supplies others before start. None of them is escaped in the hit, so each
// must consist of characters that may stand in a URL query as they are; a
// value that does not is refused at start and no hit goes out.
class AnalyticsSettings {
  public:
    std::string host;  // HOST or HOST:PORT; empty means no hits
    std::string propertyId;
    std::string displayName;
    std::string applicationId;

    static AnalyticsSettings fromBuild();

    // Replaces the build values for the next start (the runner's options).
    static void setOverride(const AnalyticsSettings& settings);
    static void clearOverride();
    // Checks the values in effect and makes them the active ones; a refused
    // value gets one log line and turns the hits off.
    static void start();
    // Whether the active settings can send a hit; when not, why not.
    static bool canSend(std::string* why = nullptr);
    static const AnalyticsSettings& active();

    // The first problem with these values, or an empty text when they can be
    // used. An empty host is not a problem: it only means that nothing is sent.
    std::string problem() const;

    // The client id is the display name followed by the property id.
    std::string clientId() const { return displayName + propertyId; }
    std::string hitUrl(float windowWidth, float windowHeight, const std::string& screenName) const;
};
