#include "tools-app/settings/content_room.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools-app/settings/keys.h"

namespace {

constexpr WStringView kMarginsAcross[] = {kKeyDocumentPageMarginsLeft,
                                          kKeyDocumentPageMarginsRight};
constexpr WStringView kMarginsDown[] = {kKeyDocumentPageMarginsTop, kKeyDocumentPageMarginsBottom};
constexpr WStringView kBoxAcross[] = {kKeyDocumentPageMediaBoxLeft, kKeyDocumentPageMediaBoxRight};
constexpr WStringView kBoxDown[] = {kKeyDocumentPageMediaBoxTop, kKeyDocumentPageMediaBoxBottom};
constexpr WStringView kMediaBox[] = {kKeyDocumentPageMediaBoxLeft, kKeyDocumentPageMediaBoxTop,
                                     kKeyDocumentPageMediaBoxRight, kKeyDocumentPageMediaBoxBottom};
constexpr WStringView kCropBox[] = {kKeyDocumentPageCropBoxLeft, kKeyDocumentPageCropBoxTop,
                                    kKeyDocumentPageCropBoxRight, kKeyDocumentPageCropBoxBottom};

void CheckPageRoom(const CSettingsTree& settings, const RoomRefusal& refuse) {
  const auto get = [&](WStringView key) { return settings.GetReal(key); };
  const auto width = [&] {
    return get(kKeyDocumentPageMediaBoxRight) - get(kKeyDocumentPageMediaBoxLeft);
  };
  const auto height = [&] {
    return get(kKeyDocumentPageMediaBoxTop) - get(kKeyDocumentPageMediaBoxBottom);
  };
  // A box upside down or without room is at fault on its own, whatever margins stand beside it.
  if (width() <= 0 || height() <= 0) refuse(kMediaBox, RoomFault::kUpsideDown);
  // The crop box likewise, whose edges that are not given are those of the page.
  if (get(kKeyDocumentPageCropBoxRight) <= get(kKeyDocumentPageCropBoxLeft) ||
      get(kKeyDocumentPageCropBoxTop) <= get(kKeyDocumentPageCropBoxBottom))
    refuse(kCropBox, RoomFault::kUpsideDown);
  // The margins that meet across or down, or else the edges of the box between them.
  const auto check = [&](std::span<const WStringView> margins, std::span<const WStringView> box,
                         double room) {
    if (get(margins[0]) + get(margins[1]) >= room && !refuse(margins, RoomFault::kNoRoom))
      refuse(box, RoomFault::kNoRoom);
  };
  check(kMarginsAcross, kBoxAcross, width());
  check(kMarginsDown, kBoxDown, height());
}

void CheckSpaces(const CSettingsTree& settings, const RoomRefusal& refuse) {
  const auto get = [&](WStringView key) { return settings.GetReal(key); };
  const auto room_between = [&](WStringView low, WStringView high, WStringView margin,
                                WStringView other_margin) {
    return std::abs(get(high) - get(low)) - get(margin) - get(other_margin);
  };
  const double width = room_between(kKeyDocumentPageMediaBoxLeft, kKeyDocumentPageMediaBoxRight,
                                    kKeyDocumentPageMarginsLeft, kKeyDocumentPageMarginsRight);
  const double height = room_between(kKeyDocumentPageMediaBoxBottom, kKeyDocumentPageMediaBoxTop,
                                     kKeyDocumentPageMarginsTop, kKeyDocumentPageMarginsBottom);
  const auto check = [&](WStringView count, WStringView space, double room) {
    if (settings.GetEntry(count).Kind() == SettingKind::kNull) return;
    const int32_t n = std::max(settings.GetInt(count), 1);
    if ((n - 1) * get(space) >= room) refuse(std::array{count, space}, RoomFault::kNoRoom);
  };
  check(kKeyConversionTextColumnsCount, kKeyConversionTextColumnsSpace, width);
  check(kKeyConversionImagesCountH, kKeyConversionImagesSpaceH, width);
  check(kKeyConversionImagesCountV, kKeyConversionImagesSpaceV, height);
  if (settings.GetEntry(kKeyDocumentTextParagraphIndent).Kind() == SettingKind::kNull) return;
  const int32_t columns = std::max(settings.GetInt(kKeyConversionTextColumnsCount), 1);
  const double column = (width - (columns - 1) * get(kKeyConversionTextColumnsSpace)) / columns;
  if (get(kKeyDocumentTextParagraphIndent) >= column)
    refuse(std::array{kKeyDocumentTextParagraphIndent}, RoomFault::kIndentTooWide);
}

}  // namespace

WString Set_DescribeRoomFault(RoomFault fault) {
  switch (fault) {
    case RoomFault::kUpsideDown:
      return W(
          "It takes a box whose right edge lies right of its left one, and whose top lies "
          "above its bottom.");
    case RoomFault::kIndentTooWide:
      return W("It takes an indent narrower than a column.");
    default:
      return {};
  }
}

void Set_CheckContentRoom(const CSettingsTree& settings, const RoomRefusal& refuse) {
  CheckPageRoom(settings, refuse);
  CheckSpaces(settings, refuse);
}
