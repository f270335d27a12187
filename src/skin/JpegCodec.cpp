/*
 * Decodes JPEG data through libjpeg into an RGB image. DecodeJpeg creates a TJpegDecode, whose Run
 * installs the error and progress hooks, tests the size and reads row by row; any library error
 * jumps back to the setjmp in Run, which then reports failure. The destructor releases the
 * library's memory on every path.
 */
#include "skin/JpegCodec.h"

#include "skin/BmpCodec.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace kavix {
namespace {

// base must stay the first member: the library knows only a pointer to it, and OnJpegError casts
// that back to the whole struct.
struct TJpegError {
    jpeg_error_mgr base;
    jmp_buf jump;
};

// The library expects error_exit not to return, and its default ends the process; the jump
// replaces that.
[[noreturn]] void OnJpegError(j_common_ptr info) {
    auto* error = reinterpret_cast<TJpegError*>(info->err);
    longjmp(error->jump, 1);
}

void OnJpegMessage(j_common_ptr, int) {} // warnings stay quiet

// Called as the reader goes through the file, at least once per scan: a file with more scans
// than any encoder writes ends as a corrupt one does.
void OnJpegProgress(j_common_ptr info) {
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxJpegScans) {
        // Goes through the installed handler, so it ends in the same longjmp as a decoding error.
        info->err->error_exit(info);
    }
}

// Everything that must survive the longjmp lives outside the function that calls setjmp.
struct TJpegDecode {
    jpeg_decompress_struct info{};
    TJpegError error{};
    jpeg_progress_mgr progress{};
    QImage image;

    bool Run(const QByteArray& file) {
        info.err = jpeg_std_error(&error.base);
        error.base.error_exit = OnJpegError;
        error.base.emit_message = OnJpegMessage;
        // Set before the first call that can raise an error, as a jump needs a live target.
        if (setjmp(error.jump)) {
            return false;
        }
        jpeg_create_decompress(&info);
        // Has to follow jpeg_create_decompress, which clears the struct except for a few fields
        // such as err.
        progress.progress_monitor = OnJpegProgress;
        info.progress = &progress;
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.constData()),
                     static_cast<unsigned long>(file.size()));
        if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
            return false;
        }
        // The header alone gives the size, so an oversized picture is refused before decompression
        // starts and the image is allocated.
        const int64_t pixels = static_cast<int64_t>(info.image_width) * info.image_height;
        if (info.image_width == 0 || info.image_height == 0 ||
            info.image_width > static_cast<unsigned>(kMaxPictureSide) ||
            info.image_height > static_cast<unsigned>(kMaxPictureSide) ||
            pixels > kMaxPicturePixels) {
            return false;
        }
        info.out_color_space = JCS_RGB;
        info.dct_method = JDCT_ISLOW;
        info.do_fancy_upsampling = TRUE;
        jpeg_start_decompress(&info);
        if (info.output_components != 3) {
            return false;
        }
        image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                       QImage::Format_RGB888);
        if (image.isNull()) {
            return false;
        }
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
            if (jpeg_read_scanlines(&info, &row, 1) != 1) {
                return false;
            }
        }
        jpeg_finish_decompress(&info);
        return true;
    }

    // info starts zeroed, so this is also valid when creation failed before anything was
    // allocated.
    ~TJpegDecode() { jpeg_destroy_decompress(&info); }
};

} // namespace

QImage DecodeJpeg(const QByteArray& file) {
    if (file.isEmpty()) {
        return {};
    }
    TJpegDecode decode;
    if (!decode.Run(file)) {
        return {};
    }
    return decode.image;
}

} // namespace kavix
