#pragma once

// Resets the keyboard and break state and installs BreakHook on INT 1Bh.
void SetUpKeyboardAndBreak();
