#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kestrel {

// The platform's alert. There is no window here: each box is logged and
// handed to the host's listener, which shows it (or prints it).
class MessageBox {
  public:
    using Listener = std::function<void(const std::string& message, const std::string& title)>;

    static void show(const std::string& message, const std::string& title);

    static void setListener(Listener listener);
    // The boxes shown, as (message, title), in order: the latest
    // kMaxRecordedBoxes at least.
    static constexpr std::size_t kMaxRecordedBoxes = 1024;
    static const std::vector<std::pair<std::string, std::string>>& shown();
};

}  // namespace kestrel
