// The interpreter's value stack: windows across block boundaries, release order, and a
// finalizer that uses the stack while a window is being released.
#include "host/script/value_stack.h"

#include <vector>

#include "host_test_support.h"

namespace host::script {
namespace {

class ValueStackTest : public host::testing::LeakCheckedTest {};

// Notes its number when invalidated, and meanwhile opens a window of its own.
class Recorder : public HostObject {
 public:
  Recorder(std::vector<int>& order, int number) : order_(order), number_(number) {}
  void onInvalidate() override {
    StackWindow nested(5000);  // more than a block: the stack grows while being popped
    nested.values()[4999] = tTJSVariant(tTVInteger{number_});
    order_.push_back(number_);
  }

 private:
  std::vector<int>& order_;
  int number_;
};

TEST_F(ValueStackTest, WindowsKeepTheirValuesAcrossBlocksAndReleaseThemFirstToLast) {
  std::vector<int> order;
  {
    StackWindow outer(3);
    for (int i = 0; i < 3; ++i) {
      ObjectRef<Recorder> recorder = ObjectRef<Recorder>::adopt(new Recorder(order, i));
      outer.values()[i] = tTJSVariant(recorder.get());
    }
    {
      StackWindow big(10000);
      big.values()[9999] = tTJSVariant(u"far");
      StackWindow after(2);
      after.values()[1] = tTJSVariant(tTVInteger{7});
      EXPECT_EQ(outer.values()[2].Type(), tvtObject);
      EXPECT_EQ(after.values()[1].AsInteger(), 7);
    }
    StackWindow reused(2);
    EXPECT_TRUE(reused.values()[0].IsVoid() && reused.values()[1].IsVoid());
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  StackWindow fresh(4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(fresh.values()[i].IsVoid());
}

}  // namespace
}  // namespace host::script
