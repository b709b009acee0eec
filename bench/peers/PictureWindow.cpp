/*
 * Puts a picture on screen as the background of a test window. Show uploads the pixels into a
 * server-side pixmap, opens the window, then makes the pixmap its background and repaints. The
 * object keeps a plain pointer to the server, which must outlive it because the destructor sends
 * its requests there.
 */
#include "bench/peers/PictureWindow.h"

#include <algorithm>
#include <cstdint>

namespace vz::peers {

std::unique_ptr<PictureWindow> PictureWindow::Show(test::XServer& server, const Bitmap& picture, Point at,
                                                   const std::string& title, const std::string& resClass) {
  if (picture.IsEmpty()) return nullptr;
  auto self = std::make_unique<PictureWindow>();
  // Set before anything is created: the destructor does nothing while this is null, so the early
  // returns below rely on it to free the pixmap.
  self->server_ = &server;
  xcb_connection_t* c = server.Connection();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (screen->root_depth != 24) return nullptr;

  // The picture goes into a pixmap first: as the window's background it
  // survives every expose without anyone repainting it.
  self->pixmap_ = xcb_generate_id(c);
  const auto w = static_cast<uint16_t>(picture.Width());
  const auto h = static_cast<uint16_t>(picture.Height());
  xcb_create_pixmap(c, 24, self->pixmap_, server.Root(), w, h);
  const xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, self->pixmap_, 0, nullptr);
  // Bitmap rows are the server's 32-bit ZPixmap layout already; send them
  // in strips that fit one request.
  const uint32_t maxBytes = xcb_get_maximum_request_length(c) * 4 - 64;
  const int rowBytes = picture.Width() * Bitmap::kBytesPerPixel;
  // The request limit counts 4-byte units, and 64 bytes are held back for the request's header.
  // With a limit of 65535 units and a picture 1000 pixels wide, 262076 / 4000 gives strips of 65
  // rows.
  const int strip = std::max(1, static_cast<int>(maxBytes / static_cast<uint32_t>(rowBytes)));
  std::vector<uint8_t> rows;
  for (int y = 0; y < picture.Height(); y += strip) {
    const int n = std::min(strip, picture.Height() - y);
    rows.resize(static_cast<size_t>(rowBytes) * n);
    for (int r = 0; r < n; ++r) {
      std::copy_n(picture.Row(y + r), rowBytes, rows.data() + static_cast<size_t>(r) * rowBytes);
    }
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, self->pixmap_, gc, w, static_cast<uint16_t>(n), 0,
                  static_cast<int16_t>(y), 0, 24, static_cast<uint32_t>(rows.size()), rows.data());
  }
  xcb_free_gc(c, gc);

  test::TestWindowSpec spec;
  spec.title = title;
  spec.resClass = resClass;
  spec.rect = Rect{at.x, at.y, at.x + picture.Width(), at.y + picture.Height()};
  self->window_ = std::make_unique<test::TestWindow>(server, spec);
  if (!self->window_->Shown()) return nullptr;
  const uint32_t background = self->pixmap_;
  xcb_change_window_attributes(c, self->window_->Id(), XCB_CW_BACK_PIXMAP, &background);
  // Changing the background doesn't repaint what is already shown. Clearing does, and a width and
  // height of 0 reach to the window's far edges.
  xcb_clear_area(c, 0, self->window_->Id(), 0, 0, 0, 0);
  server.Sync();
  return self;
}

PictureWindow::~PictureWindow() {
  if (server_ == nullptr) return;
  window_.reset();
  if (pixmap_ != XCB_PIXMAP_NONE) xcb_free_pixmap(server_->Connection(), pixmap_);
  server_->Sync();
}

}  // namespace vz::peers
