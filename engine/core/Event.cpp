/*
 * Hands out increasing tokens from 1, shared by all threads.
 */
#include "engine/core/Event.h"

namespace engine::detail {

uint64_t NextDelegateToken() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

}  // namespace engine::detail
