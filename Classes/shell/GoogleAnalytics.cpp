/*
 * Reports a screen view with one HTTP GET and logs what comes back. The hit leaves only if
 * AnalyticsSettings allows it, and the same settings build its URL from the window size and the
 * screen name. The answer arrives later in onHttpRequestCompleted, which gets everything it needs
 * from the response, so the node keeps no state between the two calls.
 */
#include "shell/GoogleAnalytics.h"

#include <cstdio>

#include "kestrel/Director.h"
#include "kestrel/HttpClient.h"
#include "kestrel/Log.h"
#include "shell/AnalyticsSettings.h"

using namespace kestrel;

GoogleAnalytics* GoogleAnalytics::create() { return createAutoreleased<GoogleAnalytics>(); }

bool GoogleAnalytics::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    return true;
}

void GoogleAnalytics::call_google_analytics(const std::string& screenName) {
    std::string why;
    if (!AnalyticsSettings::canSend(&why)) {
        KLOG("Analytics hit %s not sent: %s", screenName.c_str(), why.c_str());
        return;
    }
    const Size window = Director::shared().getWinSize();
    const std::string url =
        AnalyticsSettings::active().hitUrl(window.width, window.height, screenName);

    // The reference that comes with new belongs to this method and is given up by release, which
    // must stay after send.
    HttpRequest* request = new HttpRequest();
    request->setUrl(url);
    request->setRequestType(HttpRequest::Type::Get);
    request->setTag(kRequestTag);
    // The request keeps this node alive until the completion has run, even
    // when the scene is gone by then.
    request->setResponseCallback(this, httpSelector(&GoogleAnalytics::onHttpRequestCompleted));
    HttpClient::shared().send(request);
    request->release();
}

void GoogleAnalytics::onHttpRequestCompleted(HttpClient* client, HttpResponse* response) {
    if (!response) return;
    // Without a request the tag stays empty: the completion line is skipped, but the status is
    // still logged.
    HttpRequest* request = response->getHttpRequest();
    const std::string tag = request ? request->getTag() : std::string();
    if (!tag.empty()) KLOG("%s completed", tag.c_str());

    const int statusCode = response->getResponseCode();
    char statusText[64];
    // With kRequestTag and a three-digit status the text has 39 characters; snprintf cuts a longer
    // tag to fit the buffer.
    std::snprintf(statusText, sizeof statusText, "HTTP Status Code: %d, tag = %s", statusCode,
                  tag.c_str());
    KLOG("response code: %d", statusCode);
    KLOG("response code: %s", statusText);
    if (statusCode == 200) KLOG("Success. Thank You");

    if (!response->isCompleted()) {
        KLOG("response failed");
        KLOG("error buffer: %s", response->getErrorBuffer().c_str());
        return;
    }
    const std::vector<char>& body = response->getResponseData();
    std::fputs("Http Test, dump data: ", stdout);
    // The body is raw bytes with no terminating zero, so it is written by its length.
    if (!body.empty()) std::fwrite(body.data(), 1, body.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
