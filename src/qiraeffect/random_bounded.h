#pragma once
// Bounded random integers that can avoid the library's twenty most recent avoiding draws.

/// An integer in [low, high); high must exceed low. With `avoid_recent` the draw is repeated while
/// it matches one of the recent avoiding draws (of any range), then remembered. Callers that avoid
/// use ranges of more than twenty values, and serialise their calls.
int random_bounded_int(int low, int high, bool avoid_recent);
