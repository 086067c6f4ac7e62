/*
 * Turns the recorded host calls into printable text, one line per call, in the record's order.
 */
#include "StandInLines.h"

#include "EventFormat.h"
#include "kestrel/testing/HostStandIn.h"

std::vector<std::string> standInLines() {
    std::vector<std::string> lines;
    for (const kestrel::HostCall& call : kestrel::HostStandIn::instance().record())
        lines.push_back(runner::EventFormat::hostCall(call));
    return lines;
}
