#include "tools-app/panels/page_setup/thumbnail_renderer.h"

#include "tools-app/model/items/thumbnail_holder.h"

namespace {

// Once the pictures take more than the first, old ones go until they take the second.
constexpr size_t kMostBytes = 8 << 20;
constexpr size_t kBytesAfterEviction = 4 << 20;

// Returns the size of the picture.
size_t Render(CPageNode& page) {
  CThumbnailHolder* thumbnail = page.CurrentThumbnail();
  if (!thumbnail) thumbnail = page.GetThumbnail();
  if (!thumbnail) return 0;
  thumbnail->Invalidate();
  return thumbnail->GetImage() ? thumbnail->GetImageBytes() : 0;
}

}  // namespace

void CThumbnailRenderer::SetPages(PageNodes pages) {
  Stop();
  pages_ = std::move(pages);
  cells_.assign(pages_.size(), {});
  loaded_.clear();
  total_bytes_ = 0;
  Resume();
}

void CThumbnailRenderer::SetVisibleRange(std::pair<int, int> range) {
  const std::scoped_lock lock(mutex_);
  visible_ = range;
}

bool CThumbnailRenderer::WithThumbnail(int index,
                                       const std::function<void(const CThumbnailHolder*)>& draw) {
  const std::scoped_lock lock(mutex_);
  // A tool may be at work on the pages while the renderer is stopped.
  if (stopped_ || index >= std::ssize(cells_)) return false;
  State& state = cells_[index].state;
  if (state == State::kReady) {
    draw(pages_[index]->CurrentThumbnail());
    return true;
  }
  if (std::exchange(state, State::kQueued) != State::kQueued) queue_.push_front(index);
  if (!std::exchange(working_, true)) {
    if (worker_.joinable()) worker_.join();
    worker_ = std::thread(&CThumbnailRenderer::Work, this);
  }
  return false;
}

void CThumbnailRenderer::Stop() {
  {
    const std::scoped_lock lock(mutex_);
    stopped_ = true;
    for (const int index : std::exchange(queue_, {})) cells_[index].state = State::kUnknown;
  }
  if (worker_.joinable()) worker_.join();
}

void CThumbnailRenderer::Resume() {
  const std::scoped_lock lock(mutex_);
  stopped_ = false;
}

void CThumbnailRenderer::Forget(int index) {
  const std::scoped_lock lock(mutex_);
  if (cells_[index].bytes != 0) std::erase(loaded_, index);
  Release(index);
}

void CThumbnailRenderer::Work() {
  while (const std::optional<int> index = TakeRequest()) {
    size_t bytes = 0;
    Err_Guard(ErrFacilityId::kApplication, [&] {
      bytes = Render(*pages_[*index]);
      return kOk;
    });
    Finish(*index, bytes);
    on_ready_(*index);
  }
}

std::optional<int> CThumbnailRenderer::TakeRequest() {
  const std::scoped_lock lock(mutex_);
  while (!queue_.empty()) {
    const int index = queue_.front();
    queue_.pop_front();
    if (IsVisible(index)) return index;
    cells_[index].state = State::kUnknown;
  }
  working_ = false;
  return std::nullopt;
}

void CThumbnailRenderer::Finish(int index, size_t bytes) {
  const std::scoped_lock lock(mutex_);
  cells_[index] = {State::kReady, bytes};
  if (bytes == 0) return;
  loaded_.push_back(index);
  total_bytes_ += bytes;
  if (total_bytes_ <= kMostBytes) return;
  for (size_t left = loaded_.size(); left > 0 && total_bytes_ > kBytesAfterEviction; --left) {
    const int oldest = loaded_.front();
    loaded_.pop_front();
    if (IsVisible(oldest)) {
      loaded_.push_back(oldest);
    } else {
      Release(oldest);
    }
  }
}

void CThumbnailRenderer::Release(int index) {
  if (CThumbnailHolder* thumbnail = pages_[index]->CurrentThumbnail()) thumbnail->MarkChanged();
  total_bytes_ -= std::exchange(cells_[index], {}).bytes;
}
