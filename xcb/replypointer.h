#pragma once

#include <cstdlib>
#include <memory>

// Replies and events from xcb are malloc'd and the caller's to free; shared by the
// windows and the keeper, so no Qt here.

struct FreeDeleter {
    void operator()(void *pointer) const { std::free(pointer); }
};
template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, FreeDeleter>;
