/*
 * Implements critical sections as recursive mutexes behind impl, so a thread may re-enter one it
 * holds and must leave it as often as it entered.
 */
#include "win32/sync.h"

#include <mutex>

void InitializeCriticalSection(LPCRITICAL_SECTION cs) {
  if (cs) cs->impl = new std::recursive_mutex();
}
void EnterCriticalSection(LPCRITICAL_SECTION cs) {
  if (cs && cs->impl) static_cast<std::recursive_mutex*>(cs->impl)->lock();
}
void LeaveCriticalSection(LPCRITICAL_SECTION cs) {
  if (cs && cs->impl) static_cast<std::recursive_mutex*>(cs->impl)->unlock();
}
void DeleteCriticalSection(LPCRITICAL_SECTION cs) {
  if (!cs) return;
  delete static_cast<std::recursive_mutex*>(cs->impl);
  // With impl null, later enter and leave calls do nothing and a second delete has no effect.
  cs->impl = nullptr;
}
