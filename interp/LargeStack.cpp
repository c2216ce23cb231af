/*
 * Gives deep recursion a thread with a chosen stack size and waits on it, so the caller sees the
 * work finished. A thread-local flag lets work already running on such a thread run nested work in
 * place.
 */
#include "interp/LargeStack.h"

#include <pthread.h>

namespace
{

// Whether this thread runs deep work already.
thread_local bool inDeepWork = false;

// Entry point for pthread_create. The argument is the caller's work function, which outlives the
// thread because runOnLargeStack joins it before returning.
void* runWork(void* work)
{
    (*static_cast<const std::function<void()>*>(work))();
    return nullptr;
}

} // namespace

void runOnLargeStack(std::size_t stackBytes, const std::function<void()>& work)
{
    pthread_attr_t attributes;
    pthread_t thread;
    bool started = false;
    if (pthread_attr_init(&attributes) == 0)
    {
        started = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                  pthread_create(&thread, &attributes, runWork,
                                 const_cast<std::function<void()>*>(&work)) == 0;
        pthread_attr_destroy(&attributes);
    }
    // If any pthread step fails, the work runs on the caller's own stack instead.
    if (started)
        pthread_join(thread, nullptr);
    else
        work();
}

void runDeepWork(int levels, const std::function<void()>& work)
{
    if (inDeepWork)
    {
        work();
        return;
    }
    // At 4096 bytes per level, 20000 levels ask for 81,920,000 bytes. The flag is set on the
    // thread that runs the work, so nested calls there do not start a new thread.
    runOnLargeStack(largeStackBytesPerLevel * (std::size_t) levels,
                    [&]
                    {
                        inDeepWork = true;
                        work();
                        inDeepWork = false;
                    });
}
