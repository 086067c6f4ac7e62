/*
 * Keeps a process-wide pointer to the newest Application and launches it at most once, a later
 * run() returning the stored result.
 */
#include "kestrel/Application.h"

#include "kestrel/Log.h"

namespace kestrel {
namespace {
Application*& instance() {
    static Application* app = nullptr;
    return app;
}
}  // namespace

Application* Application::shared() { return instance(); }

Application::Application() {
    if (instance()) KLOG("Application: a second application replaces the first");
    instance() = this;
}

Application::~Application() {
    // A replaced application must leave its successor's pointer alone.
    if (instance() == this) instance() = nullptr;
}

bool Application::run() {
    if (launched_) return result_;
    launched_ = true;
    result_ = launch();
    if (!result_) KLOG("Application: launch failed");
    return result_;
}

}  // namespace kestrel
