/*
 * Replaces the handlers of SIGINT and SIGTERM with one that only sets a shared atomic flag, and
 * puts the previous handlers back when the scope ends.
 */
#include "cliInterrupt.h"

#include <csignal>

namespace {

// Touched by the signal handler, hence lock-free.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void onInterrupt(int)
{
    interrupted.store(true);
}

} // namespace

TInterruptScope::TInterruptScope()
    : previousInterrupt_(std::signal(SIGINT, onInterrupt)), previousTerminate_(std::signal(SIGTERM, onInterrupt))
{
    // The flag outlives the scopes, so one set during an earlier scope would otherwise stop this
    // one at once.
    interrupted.store(false);
}

TInterruptScope::~TInterruptScope()
{
    std::signal(SIGINT, previousInterrupt_);
    std::signal(SIGTERM, previousTerminate_);
}

const std::atomic<bool> &TInterruptScope::Flag()
{
    return interrupted;
}
