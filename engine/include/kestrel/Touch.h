#pragma once

#include <vector>

#include "kestrel/Geometry.h"

namespace kestrel {

// Where a finger is in its life, for one touch event.
enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One finger on the screen, from its began to its ended or cancelled event.
// The location is in design units with the origin at the bottom left; the
// view location is in the host's view pixels with the origin at the top left.
struct Touch {
    int id = 0;
    Point viewLocation;
    Point location;
    Point previousLocation;
    Point startLocation;

    int getID() const { return id; }
    Point getLocation() const { return location; }
    Point getLocationInView() const { return viewLocation; }
    Point getPreviousLocation() const { return previousLocation; }
    Point getStartLocation() const { return startLocation; }
};

// The touches of one event, as handed to standard delegates.
using TouchSet = std::vector<Touch*>;

}  // namespace kestrel
