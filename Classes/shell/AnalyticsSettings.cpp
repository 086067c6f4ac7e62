/*
 * Decides which analytics settings are in force and builds the URL of a screen-view hit from them.
 * start() copies the override, or else the build values, into one process-wide State and records
 * whether problem() objected; canSend() and active() call start() themselves if it has not run
 * yet. The values enter the URL unescaped, so the check in start() is what keeps a stray '&' or
 * blank from splitting the query.
 */
#include "shell/AnalyticsSettings.h"

#include <cstdio>
#include <optional>

#include "AnalyticsBuildSettings.h"
#include "kestrel/Log.h"

namespace {

// override is read only by start(), so setting or clearing it later changes nothing until start()
// runs again. refused describes the values in active, not those in override.
struct State {
    std::optional<AnalyticsSettings> override;
    AnalyticsSettings active;
    bool started = false;
    bool refused = false;
};

// Built on first use, so code that runs during static initialisation can call in here too.
State& state() {
    static State s;
    return s;
}

// Query characters that keep their meaning unescaped and do not end or split
// a field: '&', '=', '+', ';', '#', '%' and blanks would.
bool fitsQuery(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '-':
        case '.':
        case '_':
        case '~':
        case '!':
        case '$':
        case '\'':
        case '(':
        case ')':
        case '*':
        case ',':
        case ':':
        case '@':
        case '/':
        case '?':
            return true;
        default:
            return false;
    }
}

// Makes an odd byte readable in the log: a '#' is shown in quotes, a blank (32) as byte 0x20. The
// cast keeps bytes above 127 from counting as negative.
std::string describeChar(char c) {
    char text[16];
    const auto u = static_cast<unsigned char>(c);
    if (u > 32 && u < 127)
        std::snprintf(text, sizeof text, "'%c'", c);
    else
        std::snprintf(text, sizeof text, "byte 0x%02X", u);
    return text;
}

std::string valueProblem(const char* name, const std::string& value) {
    for (char c : value)
        if (!fitsQuery(c))
            return std::string(name) + " \"" + value + "\" holds " + describeChar(c) +
                   ", which cannot stand in a URL query as it is";
    return std::string();
}

// A host name or IPv4 address, with an optional port.
std::string hostProblem(const std::string& host) {
    if (host.empty()) return std::string();
    const std::size_t colon = host.find(':');
    // With no colon, find() gives npos and substr() takes the whole text.
    const std::string name = host.substr(0, colon);
    const std::string refused = "host \"" + host + "\"";
    if (name.empty()) return refused + " has no name";
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!ok)
            return refused + " holds " + describeChar(c) + ", which cannot stand in a host name";
    }
    if (colon != std::string::npos) {
        const std::string port = host.substr(colon + 1);
        // At most five digits keep number within 99999, so it cannot overflow before the range
        // check: "70000" passes as digits and fails as too large. A second colon lands in the port
        // text and fails as a non-digit.
        bool digits = !port.empty() && port.size() <= 5;
        long number = 0;
        for (char c : port) {
            digits = digits && c >= '0' && c <= '9';
            if (digits) number = number * 10 + (c - '0');
        }
        if (!digits || number == 0 || number > 65535)
            return refused + " has no valid port after ':'";
    }
    return std::string();
}

}  // namespace

AnalyticsSettings AnalyticsSettings::fromBuild() {
    AnalyticsSettings settings;
    settings.host = VELVETINE_ANALYTICS_HOST;
    settings.propertyId = VELVETINE_ANALYTICS_PROPERTY_ID;
    settings.displayName = VELVETINE_ANALYTICS_APP_NAME;
    settings.applicationId = VELVETINE_ANALYTICS_APP_ID;
    return settings;
}

void AnalyticsSettings::setOverride(const AnalyticsSettings& settings) {
    state().override = settings;
}

void AnalyticsSettings::clearOverride() { state().override.reset(); }

void AnalyticsSettings::start() {
    State& st = state();
    st.active = st.override ? *st.override : fromBuild();
    st.started = true;
    const std::string why = st.active.problem();
    st.refused = !why.empty();
    if (st.refused)
        KLOG("Analytics settings refused: %s; no analytics hit will be sent", why.c_str());
}

bool AnalyticsSettings::canSend(std::string* why) {
    State& st = state();
    if (!st.started) start();
    std::string reason;
    if (st.refused)
        reason = "the analytics settings were refused at start";
    else if (st.active.host.empty())
        reason = "no analytics host is set";
    // Written on success too, as an empty text, so a reason from an earlier call does not linger.
    if (why) *why = reason;
    return reason.empty();
}

const AnalyticsSettings& AnalyticsSettings::active() {
    if (!state().started) start();
    return state().active;
}

std::string AnalyticsSettings::problem() const {
    std::string why = hostProblem(host);
    if (why.empty()) why = valueProblem("property id", propertyId);
    if (why.empty()) why = valueProblem("display name", displayName);
    if (why.empty()) why = valueProblem("application id", applicationId);
    return why;
}

std::string AnalyticsSettings::hitUrl(float windowWidth, float windowHeight,
                                      const std::string& screenName) const {
    std::string url = "http://";
    url += host;
    url += "/collect?v=1&ul=en-us&t=appview&sr=";
    // The cast drops the fraction; a float passed straight to to_string() would put "768.000000"
    // into the URL instead of "768".
    url += std::to_string(static_cast<int>(windowWidth));
    url += 'x';
    url += std::to_string(static_cast<int>(windowHeight));
    url += "&an=" + displayName;
    url += "&a=448166238&tid=" + propertyId;
    url += "&aid=" + applicationId;
    url += "&cid=" + clientId();
    url += "&_u=.sB&av=29.1.7";
    // problem() does not cover screenName, so the caller must pass text that can stand in a query
    // unescaped.
    url += "&_v=ma1b3&cd=" + screenName;
    url += "&qt=2500&z=185";
    return url;
}
