// A read (and in-place write) stream over bytes in memory that the caller holds: CStreamT over a
// CMemBufT. It does not own the bytes and is not reference-counted (AddRef and Release answer
// 1); the module builds it in a local scope and hands it to an image decoder.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "win32/com.h"
#include "win32/interfacetable.h"

template <class T>
class CMemBufT {
 public:
  CMemBufT(T* data = nullptr, ULONG size = 0) : m_data(data), m_size(data ? size : 0) {}
  T* data() const { return m_data; }
  ULONG size() const { return m_size; }

 private:
  T* m_data;
  ULONG m_size;
};

template <class TBuffer>
class CStreamT : public IStream {
 public:
  explicit CStreamT(TBuffer buffer) : m_buffer(buffer) {}
  virtual ~CStreamT() = default;

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    return win32::InterfaceTable<IStream, ISequentialStream>::answer(*this, riid, ppv);
  }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override {
    ULONG n = 0;
    if (m_position < m_buffer.size()) {
      n = std::min<ULONG>(cb, m_buffer.size() - m_position);
      if (n && pv) std::memcpy(pv, m_buffer.data() + m_position, n);
      if (!pv) n = 0;
      m_position += n;
    }
    if (pcbRead) *pcbRead = n;
    return S_OK;
  }

  HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
    ULONG n = 0;
    if (pv && m_position < m_buffer.size()) {
      n = std::min<ULONG>(cb, m_buffer.size() - m_position);
      std::memcpy(m_buffer.data() + m_position, pv, n);
      m_position += n;
    }
    if (pcbWritten) *pcbWritten = n;
    return S_OK;
  }

  // Only the low 32 bits of the move count. A move that would put the position below 0 or past
  // what a 32-bit signed position holds, and an unknown origin, answer STG_E_INVALIDFUNCTION and
  // leave the position unchanged.
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
    auto delta = static_cast<std::int64_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(move.QuadPart)));
    std::int64_t base = 0;
    switch (origin) {
      case STREAM_SEEK_SET:
        base = 0;
        break;
      case STREAM_SEEK_CUR:
        base = m_position;
        break;
      case STREAM_SEEK_END:
        base = m_buffer.size();
        break;
      default:
        return STG_E_INVALIDFUNCTION;
    }
    std::int64_t target = origin == STREAM_SEEK_SET ? delta : base + delta;
    if (target < 0 || target > INT32_MAX) return STG_E_INVALIDFUNCTION;
    m_position = static_cast<ULONG>(target);
    if (newPosition)
      newPosition->QuadPart = static_cast<ULONGLONG>(static_cast<std::int64_t>(static_cast<std::int32_t>(m_position)));
    return S_OK;
  }

  HRESULT SetSize(ULARGE_INTEGER) override { return E_FAIL; }
  HRESULT CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_FAIL; }
  HRESULT Commit(DWORD) override { return E_FAIL; }
  HRESULT Revert() override { return E_FAIL; }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_FAIL; }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_FAIL; }

  HRESULT Stat(STATSTG* stat, DWORD) override {
    if (!stat) return E_FAIL;
    std::memset(stat, 0, sizeof(*stat));
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = m_buffer.size();
    return S_OK;
  }

  HRESULT Clone(IStream**) override { return E_FAIL; }

  ULONG Position() const { return m_position; }

 private:
  TBuffer m_buffer;
  ULONG m_position = 0;
};

using CMemStream = CStreamT<CMemBufT<unsigned char>>;
