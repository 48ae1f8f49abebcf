#pragma once

// Which of a page's readings to take: the one a light desktop gets, or the one a page gives
// a desktop that prefers dark (prefers-color-scheme: dark).
enum class ColourScheme { Light, Dark };
