#pragma once

namespace kestrel {

// The process's one application: the game derives from it and creates it
// once. The host's life-cycle calls reach it through shared().
class Application {
  public:
    // The one that exists, or nothing: a pointer, unlike the other singletons'
    // shared(), because the game makes this object and it may not exist yet.
    static Application* shared();

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Once, when the application starts running; false stops it there.
    virtual bool launch() = 0;
    // When the host pauses and resumes the renderer.
    virtual void enterBackground() {}
    virtual void enterForeground() {}

    // Launches, once. Later calls do nothing and return the first result.
    bool run();
    bool hasLaunched() const { return launched_; }

  private:
    bool launched_ = false;
    bool result_ = false;
};

}  // namespace kestrel
