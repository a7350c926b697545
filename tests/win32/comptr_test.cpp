#include "win32/comptr.h"

#include <gtest/gtest.h>

#include <utility>

#include "idlestream.h"

namespace {

using win32::ComPtr;

// A stream-like object that counts its references and answers IUnknown and IStream only by
// id; every other slot fails.
struct CountedStream final : IdleStream {
  CountedStream() { refs = 1; }
  int queries = 0;
  HRESULT QueryInterface(REFIID riid, void** out) override {
    ++queries;
    if (!out) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IStream || riid == IID_ISequentialStream) {
      *out = static_cast<IStream*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
};

TEST(ComPtrTest, HoldsOneReferenceAndReleasesItOnScopeEndResetAndAssignment) {
  CountedStream object;
  {
    ComPtr<IStream> p(&object);
    EXPECT_EQ(object.refs, 2u);
    ComPtr<IStream> copy = p;
    EXPECT_EQ(object.refs, 3u);
    copy.Reset();
    EXPECT_EQ(object.refs, 2u);
    EXPECT_FALSE(copy);
    copy = p;
    copy = nullptr;  // assignment over a held pointer releases it
    EXPECT_EQ(object.refs, 2u);
  }
  EXPECT_EQ(object.refs, 1u);
}

TEST(ComPtrTest, MovesHandTheReferenceOverWithoutCounting) {
  CountedStream object;
  ComPtr<IStream> a(&object);
  ComPtr<IStream> b = std::move(a);
  EXPECT_EQ(object.refs, 2u);
  EXPECT_FALSE(a);
  EXPECT_EQ(b.Get(), &object);
  ComPtr<IStream> c;
  c = std::move(b);
  EXPECT_EQ(object.refs, 2u);
  ComPtr<IUnknown> base = std::move(c);  // to a base interface
  EXPECT_EQ(object.refs, 2u);
  base.Reset();
  EXPECT_EQ(object.refs, 1u);
}

TEST(ComPtrTest, AttachAndDetachMoveOwnershipAcrossTheRawBoundary) {
  CountedStream object;
  object.AddRef();  // a reference the caller owns, as from a create call
  ComPtr<IStream> p = ComPtr<IStream>::Attached(&object);
  EXPECT_EQ(object.refs, 2u);
  IStream* raw = p.Detach();
  EXPECT_EQ(raw, &object);
  EXPECT_EQ(object.refs, 2u);
  p.Attach(raw);
  p.Attach(nullptr);  // attaching over a held pointer releases it
  EXPECT_EQ(object.refs, 1u);
}

TEST(ComPtrTest, OutParametersReleaseWhatIsHeldAndQueriesCountTheirReference) {
  CountedStream object;
  ComPtr<IUnknown> unknown(&object);
  ComPtr<IStream> stream(&object);
  EXPECT_EQ(object.refs, 3u);
  // Receiving into a held pointer releases the old reference first.
  ASSERT_EQ(unknown->QueryInterface(IID_IStream, stream.ReceiveVoid()), S_OK);
  EXPECT_EQ(object.refs, 3u);
  IStream** slot = &stream;
  EXPECT_EQ(*slot, nullptr);
  EXPECT_EQ(object.refs, 2u);

  ComPtr<IStream> asStream = unknown.As<IStream>();
  EXPECT_EQ(asStream.Get(), &object);
  EXPECT_EQ(object.refs, 3u);
  ComPtr<IClassFactory> none = unknown.As<IClassFactory>();
  EXPECT_FALSE(none);
  EXPECT_EQ(object.refs, 3u);
  ComPtr<IUnknown> empty;
  int before = object.queries;
  EXPECT_FALSE(empty.As<IStream>());
  EXPECT_EQ(object.queries, before);

  IStream* copied = nullptr;
  EXPECT_EQ(asStream.CopyTo(&copied), S_OK);
  EXPECT_EQ(object.refs, 4u);
  copied->Release();
  EXPECT_EQ(asStream.CopyTo(nullptr), E_POINTER);
  asStream.Reset();
  unknown.Reset();
  EXPECT_EQ(object.refs, 1u);
}

}  // namespace
