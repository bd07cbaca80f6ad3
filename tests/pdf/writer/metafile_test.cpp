#include "base/byte_writer.h"
#include "pdf/writer/canvas/form.h"
#include "pdf/writer/metafile/emf_text.h"
#include "pdf/writer/metafile/rect_set.h"
#include "tests/pdf/writer/writer_test.h"

namespace {

using enum EmfType;
using Fields = std::vector<int64_t>;
using Records = std::vector<std::pair<EmfType, Fields>>;

Bytes Encode(const Records& records) {
  Bytes bits;
  CByteWriter out(&bits, ByteOrder::kLittle);
  for (const auto& [type, fields] : records) {
    out.U32(static_cast<uint32_t>(type));
    out.U32(static_cast<uint32_t>(8 + 4 * fields.size()));
    for (const int64_t field : fields) out.U32(static_cast<uint32_t>(field));
  }
  return bits;
}

// 72 x 72 points, at 72 pixels an inch.
Bytes Metafile(Records records) {
  records.insert(records.begin(),
                 {kHeader, {0, 0, 0, 0, 0,   0,   2540, 2540, FourCC("FME "), 0, 0, 0,
                            0, 0, 0, 0, 720, 720, 254,  254}});
  return Encode(records);
}

// One row of a 32-bit pixel, stretched to 10 x 10.
std::pair<EmfType, Fields> Strip(int64_t top, int64_t color, int64_t operation = 0xCC0020) {
  return {kStretchDiBits, {0,         0,  0,  0,  0, top, 0,        0, 1, 1, 80, 40, 120, 4,    0,
                           operation, 10, 10, 40, 1, 1,   0x200001, 0, 0, 0, 0,  0,  0,   color}};
}

std::pair<EmfType, Fields> Triangle() { return {kPolygon16, {0, 0, 0, 0, 3, 0, 9, 0x90000}}; }

class WriterMetafile : public WriterTest {
 protected:
  // The operators, without their operands.
  std::string Play(const Records& records) {
    uint32_t index = 0;
    EXPECT_OK(document_.AddMetafile(Metafile(records), &index));
    const std::string& content = document_.FindForm(index)->OpenContent();
    std::string operators;
    for (size_t end = 0; (end = content.find('\n', end + 1)) != std::string::npos;) {
      const size_t start = content.find_last_of(" \n", end - 1) + 1;
      const std::string name = content.substr(start, end - start);
      if (name.find_first_of("qQnSBfD") == 0) operators += name + ' ';
    }
    // The levels of the form and of its clip.
    return operators.substr(4, operators.size() - 8);
  }
};

TEST(RectSet, OutlinesTheUnion) {
  const auto corners = [](std::vector<ImgRect> rects) {
    std::vector<size_t> counts;
    for (const auto& outline : CRectSet(rects).BuildOutlines()) counts.push_back(outline.size());
    return counts;
  };
  using Counts = std::vector<size_t>;
  EXPECT_EQ(corners({{5, 5, 5, 9}}), Counts{});
  EXPECT_EQ(corners({{-10, -10, 0, 0}, {0, -10, 9, 0}, {-10, -10, 0, 0}}), Counts{4});
  EXPECT_EQ(corners({{0, 0, 10, 10}, {5, 5, 15, 15}}), Counts{8});
  EXPECT_EQ(corners({{0, 0, 9, 1}, {0, 8, 9, 9}, {0, 0, 1, 9}, {8, 0, 9, 9}}), (Counts{4, 4}));
}

TEST_F(WriterMetafile, RefusesBrokenFiles) {
  uint32_t index = 0;
  EXPECT_CODE(document_.AddMetafile({}, &index), kErrWrtInvalidMetafile);
  for (const char* tail : {"21000000 00000000", "21000000 F0000000", "01700000 08000000"}) {
    Bytes bits = Metafile({});
    AppendBytes(&bits, FromHex(tail));
    EXPECT_CODE(document_.AddMetafile(bits, &index), kErrWrtMetafileParsing) << tail;
  }
  EXPECT_EQ(Play({{kPolygon, {0, 0, 0, 0, -1}}, {kFillRgn, {0, 0, 0, 0, 0, 0x80000000, 0, 0, -1}}}),
            "");
}

TEST_F(WriterMetafile, PaintsWithTheStateOfTheDeviceContext) {
  const Fields box{1, 1, 9, 9};
  const std::pair<Records, const char*> cases[] = {
      {{{kLineTo, {5, 5}}, {kLineTo, {9, 0}}, {kRectangle, box}}, "S B* "},
      {{{kSelectObject, {0x80000008}}, {kLineTo, {5, 5}}, {kEllipse, box}}, "f* "},
      {{{kBeginPath, {}}, Triangle(), {kAbortPath, {}}, {kFillPath, {}}, Triangle()}, "B* "},
      {{{kSaveDc, {}},
        {kIntersectClipRect, box},
        {kSaveDc, {}},
        {kExcludeClipRect, box},
        Triangle(),
        {kRestoreDc, {-2}},
        Triangle()},
       "n n B* Q q B* "},
      {{{kSetRop2, {11}},
        {kCreateBrushIndirect, {1, 1, 0, 0}},
        {kSelectObject, {1}},
        Triangle(),
        {kSetRop2, {13}},
        Triangle()},
       "S "},
      {{{kSetRop2, {7}},
        Triangle(),
        {kSetRop2, {9}},
        Triangle(),
        {kSetRop2, {7}},
        Triangle(),
        {kSetRop2, {13}},
        Triangle()},
       "n B* Q q B* "},
      {{Strip(0, 1, 0x660046),
        {kSetRop2, {9}},
        {kBeginPath, {}},
        Triangle(),
        {kFillPath, {}},
        Strip(0, 1, 0x660046),
        Triangle()},
       "n q q Do Q Q Q q B* "}};
  for (const auto& [records, operators] : cases) EXPECT_EQ(Play(records), operators);
}

TEST_F(WriterMetafile, JoinsOnlyStripsThatTouch) {
  EXPECT_EQ(CountOf(Play({Strip(20, 1), Strip(10, 2), Strip(0, 3)}), "Do"), 1u);
  EXPECT_EQ(document_.FindImage(1)->GetHeight(), 3);
  EXPECT_EQ(CountOf(Play({Strip(0, 1), Strip(30, 2)}), "Do"), 2u);
}

TEST(EmfText, ReadsBytesInTheFontsCodePageAndJoinsPieces) {
  const auto read = [](int64_t x) {
    const Bytes bits = Encode(
        {{kExtTextOutA, {0, 0, 0, 0, 0, 0, 0, x, 5, 2, 76, 0, 0, 0, 0, 0, 80, 0x8041, 10, 10}}});
    return *Emf_ReadText({kExtTextOutA, bits}, 0);
  };
  EmfText text = read(0);
  EXPECT_FALSE(text.Append(read(51)));
  EXPECT_TRUE(text.Append(read(25)));
  EXPECT_TRUE(text.characters == W("A\u20ACA\u20AC"));
  EXPECT_EQ(text.advances, (std::vector<double>{10, 15, 10, 10}));
}

}  // namespace
