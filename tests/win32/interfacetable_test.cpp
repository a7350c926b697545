/*
 * Tests how InterfaceTable answers QueryInterface from a list of interfaces, some belonging to the
 * object itself and some to one of its members, and how comCast uses that answer. The factory and
 * its stream count references separately, so a test can see which object an answer added a
 * reference to.
 */
#include "win32/interfacetable.h"

#include <gtest/gtest.h>

#include "idlestream.h"
#include "win32/comptr.h"

namespace {

// A factory that also answers a stream it holds as a member; each part counts its own references.
struct Stream final : IdleStream {
  HRESULT QueryInterface(REFIID, void**) override { return E_NOTIMPL; }
};

class Factory final : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID riid, void** out) override {
    // The list decides everything: an interface is found only if it has an entry, and the second
    // entry leads to the member instead of the factory.
    return win32::InterfaceTable<IClassFactory, win32::InterfaceOfMember<IStream, &Factory::m_stream>>::answer(
        *this, riid, out);
  }
  // Starts at 0 and deletes nothing on release, so the number equals the references handed out and
  // the factory can be a local variable.
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT CreateInstance(IUnknown*, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT LockServer(BOOL) override { return E_NOTIMPL; }

  ULONG refs = 0;
  Stream& stream() { return m_stream; }

 private:
  Stream m_stream;
};

TEST(InterfaceTableTest, AnswersEachEntryByItsIdWithAReferenceOnTheAnsweredObject) {
  Factory factory;
  // Converted to the interface first, because the interface pointer is what QueryInterface hands
  // out and its address may differ from the object's.
  void* const asFactory = static_cast<IClassFactory*>(&factory);
  void* const asStream = static_cast<IStream*>(&factory.stream());
  struct Case {
    const char* name;
    const IID& iid;
    HRESULT result;
    void* answered;
    ULONG factoryRefs;
    ULONG streamRefs;
  };
  const Case cases[] = {
      {"its own interface", IID_IClassFactory, S_OK, asFactory, 1, 0},
      {"IUnknown is the first entry", IID_IUnknown, S_OK, asFactory, 1, 0},
      {"a member's interface", IID_IStream, S_OK, asStream, 0, 1},
      {"a base of a listed interface is not listed", IID_ISequentialStream, E_NOINTERFACE, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    factory.refs = 0;
    factory.stream().refs = 0;
    void* out = &factory;  // a stale value the answer must overwrite
    EXPECT_EQ(factory.QueryInterface(c.iid, &out), c.result);
    EXPECT_EQ(out, c.answered);
    EXPECT_EQ(factory.refs, c.factoryRefs);
    EXPECT_EQ(factory.stream().refs, c.streamRefs);
  }
  factory.refs = 0;
  // With nowhere to put the answer, no reference may be added, as nobody could release it.
  EXPECT_EQ(factory.QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  EXPECT_EQ(factory.refs, 0u);
}

TEST(InterfaceTableTest, ComCastAsksByTheTypesIdAndToleratesNull) {
  Factory factory;
  win32::ComPtr<IStream> stream = win32::comCast<IStream>(&factory);
  EXPECT_EQ(stream.Get(), &factory.stream());
  EXPECT_EQ(factory.stream().refs, 1u);
  // IStream derives from ISequentialStream, yet without an entry of its own the base gives an
  // empty pointer.
  EXPECT_FALSE(win32::comCast<ISequentialStream>(&factory));
  EXPECT_FALSE(win32::comCast<IStream>(static_cast<IClassFactory*>(nullptr)));
  // The reference was taken on the stream, so letting go must bring the stream's count back to 0.
  stream.Reset();
  EXPECT_EQ(factory.stream().refs, 0u);
}

}  // namespace
