/*
 * Remembers the seed and event number last given to at() and prints them when the process dies.
 * Everything goes through the pointer note, which starts at a static Note and moves to a shared
 * mapping in shareWithChildren(); that has to happen before the fork for the parent to read the
 * child's numbers.
 */
#include "CrashNote.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace monkey {
namespace {

struct Note {
    volatile uint64_t seed;
    volatile uint64_t event;
};
Note ownNote{0, 0};
Note* note = &ownNote;

void say() {
    char line[128];
    const int n = std::snprintf(
        line, sizeof line, "velvetine-monkey: the game crashed: seed %llu, event %llu\n",
        static_cast<unsigned long long>(note->seed), static_cast<unsigned long long>(note->event));
    if (n > 0) {
        const ssize_t written = write(STDERR_FILENO, line, static_cast<std::size_t>(n));
        (void)written;
    }
}

void onSignal(int number) {
    say();
    // With the default action back in place, the raised signal ends the process as the original
    // one would have.
    signal(number, SIG_DFL);
    raise(number);
}

}  // namespace

void CrashNote::install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        // Under AddressSanitizer its own handler keeps the segmentation
        // faults (and reports through the death callback).
        struct sigaction old;
        // A handler that is already installed is left alone.
        if (sigaction(number, nullptr, &old) == 0 && old.sa_handler != SIG_DFL &&
            old.sa_handler != SIG_IGN)
            continue;
        sigaction(number, &action, nullptr);
    }
    // The symbol is weak, so its address is null when no sanitizer runtime is linked in.
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(say);
}

void CrashNote::shareWithChildren() {
    if (note != &ownNote) return;
    void* shared =
        mmap(nullptr, sizeof(Note), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    // Without the mapping the note stays private to each process.
    if (shared == MAP_FAILED) return;
    note = static_cast<Note*>(shared);
    note->seed = ownNote.seed;
    note->event = ownNote.event;
}

void CrashNote::at(uint64_t seed, uint64_t event) {
    note->seed = seed;
    note->event = event;
}

uint64_t CrashNote::seed() { return note->seed; }
uint64_t CrashNote::event() { return note->event; }

}  // namespace monkey
