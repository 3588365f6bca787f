/*
 * Decodes an image file into 32-bit pixels through WIC. DecodeImageFile widens the path, enters
 * COM, creates the factory and passes it to Decode, which checks the container type, converts the
 * first frame to BGRA and copies it out. Failures come back as HRESULTs, and the image may by then
 * be partly filled in.
 */
#include "WicImage.h"

#include <wincodec.h>
#include <wrl/client.h>

#include <string>

using Microsoft::WRL::ComPtr;

namespace d3dx {
namespace {

// COM for the length of one decode, unless the thread already has it.
class CComScope {
public:
    // S_FALSE, for a thread already initialised in this mode, also counts as success and needs its
    // own CoUninitialize. If the thread is in another mode the call fails, and nothing is undone.
    CComScope() : m_Started(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~CComScope() {
        if (m_Started) CoUninitialize();
    }
    CComScope(const CComScope&) = delete;
    CComScope& operator=(const CComScope&) = delete;

private:
    bool m_Started;
};

bool WidePath(LPCSTR path, std::wstring* wide) {
    // The -1 makes the length include the terminator, so even an empty path gives 1 and 0 means
    // failure.
    const int length = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    if (length <= 0) return false;
    wide->resize(length);
    return MultiByteToWideChar(CP_ACP, 0, path, -1, wide->data(), length) == length;
}

bool FileFormatOf(const GUID& container, D3DXIMAGE_FILEFORMAT* format) {
    if (container == GUID_ContainerFormatBmp)
        *format = D3DXIFF_BMP;
    else if (container == GUID_ContainerFormatPng)
        *format = D3DXIFF_PNG;
    else if (container == GUID_ContainerFormatJpeg)
        *format = D3DXIFF_JPG;
    else
        return false;
    return true;
}

HRESULT Decode(IWICImagingFactory* factory, const std::wstring& path, SImage* image) {
    ComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnDemand, &decoder)))
        return D3DXERR_INVALIDDATA;
    GUID container = {};
    if (FAILED(decoder->GetContainerFormat(&container)) ||
        !FileFormatOf(container, &image->fileFormat))
        return D3DXERR_INVALIDDATA;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICBitmapSource> converted;
    WICPixelFormatGUID pixels = {};
    if (FAILED(decoder->GetFrame(0, &frame)) || FAILED(frame->GetPixelFormat(&pixels)) ||
        FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.Get(), &converted)) ||
        FAILED(converted->GetSize(&image->width, &image->height)) || image->width == 0 ||
        image->height == 0)
        return D3DXERR_INVALIDDATA;
    // The test uses the frame's own pixel format, read before conversion, because the converted
    // source is BGRA for every file.
    image->format = image->fileFormat == D3DXIFF_PNG || pixels == GUID_WICPixelFormat32bppBGRA
                        ? D3DFMT_A8R8G8B8
                        : D3DFMT_X8R8G8B8;
    // BGRA bytes in memory are D3DCOLOR's ARGB words on a little-endian machine.
    const UINT stride = image->width * sizeof(DWORD);
    // CopyPixels takes a 32-bit size, so the product is formed in 64 bits: 40000 x 40000 pixels
    // need 6,400,000,000 bytes, over the limit of 4,294,967,295, and are refused.
    const UINT64 bytes = UINT64(stride) * image->height;
    if (bytes > UINT(-1)) return E_OUTOFMEMORY;
    image->pixels.resize(size_t(image->width) * image->height);
    if (FAILED(converted->CopyPixels(nullptr, stride, UINT(bytes),
                                     reinterpret_cast<BYTE*>(image->pixels.data()))))
        return D3DXERR_INVALIDDATA;
    return D3D_OK;
}

}  // namespace

HRESULT DecodeImageFile(LPCSTR path, SImage* image) {
    std::wstring widePath;
    if (!WidePath(path, &widePath)) return D3DXERR_INVALIDDATA;
    // Declared before the factory so that it is destroyed after it: COM must still be running when
    // the factory is released.
    CComScope com;
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&factory))))
        return D3DERR_NOTAVAILABLE;
    return Decode(factory.Get(), widePath, image);
}

}  // namespace d3dx
