#pragma once

#include <string>

#include "kestrel/Layer.h"

namespace kestrel {
class HttpClient;
class HttpResponse;
}  // namespace kestrel

// Sends one screen-view hit for the scene that adds it. The answer is only
// logged; nothing waits for it.
class GoogleAnalytics : public kestrel::Layer {
  public:
    static GoogleAnalytics* create();
    bool init() override;

    void call_google_analytics(const std::string& screenName);
    void onHttpRequestCompleted(kestrel::HttpClient* client, kestrel::HttpResponse* response);

    static constexpr const char* kRequestTag = "POST test1";
};
