// Whether a screen reader runs. There is no assistive technology here: the answer is a
// process-wide setting, off unless the host or a test turns it on.
#pragma once

namespace plexa {

bool checkIfScreenReaderIsRunning();
void setScreenReaderRunning(bool running);

}  // namespace plexa
