/*
 * Example: 250 ms runs the loop for 100 ms, 100 ms and then 50 ms; zero or less goes straight to a
 * single call.
 */
#include "firmware/WaitWithMessageLoop.h"
#include "interp/SharedObjects.h"

#include "platform/Clock.h"

namespace quorvale
{

void waitWithMessageLoop(int milliseconds)
{
    constexpr int slice = 100;
    while (milliseconds > slice)
    {
        nerrow::clock().runMessageLoop(slice);
        milliseconds -= slice;
    }
    nerrow::clock().runMessageLoop(milliseconds);
}

} // namespace quorvale
