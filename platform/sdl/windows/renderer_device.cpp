// The device behind SDL's Direct3D renderers: the adapter's own description, and under Wine
// the host's OpenGL renderer too, which Wine's Direct3D draws with whatever adapter it reports.
#include <SDL.h>
#include <d3d11.h>
#include <d3d9.h>
#include <dxgi.h>
#include <windows.h>

#include <string>

#include "platform/sdl/renderer_device.h"
#include "platform/windows/wide.h"

namespace qd {

namespace {

// The adapter of SDL's Direct3D 9 device.
std::string D3d9Adapter(SDL_Renderer* renderer) {
  IDirect3DDevice9* device = SDL_RenderGetD3D9Device(renderer);
  if (!device) return "";
  std::string name;
  IDirect3D9* d3d = nullptr;
  D3DDEVICE_CREATION_PARAMETERS created{};
  if (SUCCEEDED(device->GetCreationParameters(&created)) && SUCCEEDED(device->GetDirect3D(&d3d))) {
    D3DADAPTER_IDENTIFIER9 id{};
    if (SUCCEEDED(d3d->GetAdapterIdentifier(created.AdapterOrdinal, 0, &id))) {
      name = id.Description;
    }
    d3d->Release();
  }
  device->Release();
  return name;
}

// The adapter of SDL's Direct3D 11 device.
std::string D3d11Adapter(SDL_Renderer* renderer) {
  ID3D11Device* device = SDL_RenderGetD3D11Device(renderer);
  if (!device) return "";
  std::string name;
  IDXGIDevice* dxgi = nullptr;
  if (SUCCEEDED(device->QueryInterface(__uuidof(IDXGIDevice), reinterpret_cast<void**>(&dxgi)))) {
    IDXGIAdapter* adapter = nullptr;
    if (SUCCEEDED(dxgi->GetAdapter(&adapter))) {
      DXGI_ADAPTER_DESC desc{};
      if (SUCCEEDED(adapter->GetDesc(&desc))) name = Narrow(desc.Description);
      adapter->Release();
    }
    dxgi->Release();
  }
  device->Release();
  return name;
}

bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// The OpenGL renderer of a context made for the question on a window of its own: under Wine it
// is the host's (Mesa's llvmpipe on a machine without a graphics card). opengl32 is loaded only
// here, so that the program needs it nowhere else.
// A function found by name, as its own type; through void (*)() since FARPROC's own type
// matches none.
template <typename Function>
Function FromProc(FARPROC proc) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}

std::string OpenGlRenderer() {
  const HMODULE gl = LoadLibraryW(L"opengl32.dll");
  if (!gl) return "";
  using CreateContext = HGLRC(WINAPI*)(HDC);
  using MakeCurrent = BOOL(WINAPI*)(HDC, HGLRC);
  using DeleteContext = BOOL(WINAPI*)(HGLRC);
  using GetString = const unsigned char*(WINAPI*)(unsigned int);
  const auto create = FromProc<CreateContext>(GetProcAddress(gl, "wglCreateContext"));
  const auto current = FromProc<MakeCurrent>(GetProcAddress(gl, "wglMakeCurrent"));
  const auto remove = FromProc<DeleteContext>(GetProcAddress(gl, "wglDeleteContext"));
  const auto getString = FromProc<GetString>(GetProcAddress(gl, "glGetString"));
  std::string name;
  HWND window = create && current && remove && getString
                    ? CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr)
                    : nullptr;
  HDC dc = window ? GetDC(window) : nullptr;
  PIXELFORMATDESCRIPTOR format{};
  format.nSize = sizeof format;
  format.nVersion = 1;
  format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  format.iPixelType = PFD_TYPE_RGBA;
  format.cColorBits = 24;
  const int chosen = dc ? ChoosePixelFormat(dc, &format) : 0;
  if (chosen > 0 && SetPixelFormat(dc, chosen, &format)) {
    const HGLRC context = create(dc);
    if (context && current(dc, context)) {
      constexpr unsigned int kGlRenderer = 0x1F01;
      const unsigned char* text = getString(kGlRenderer);
      if (text) name = reinterpret_cast<const char*>(text);
      current(nullptr, nullptr);
    }
    if (context) remove(context);
  }
  if (dc) ReleaseDC(window, dc);
  if (window) DestroyWindow(window);
  FreeLibrary(gl);
  return name;
}

}  // namespace

std::string SystemRendererDevice(SDL_Renderer* renderer, const std::string& rendererName) {
  std::string name;
  if (rendererName == "direct3d") name = D3d9Adapter(renderer);
  if (rendererName == "direct3d11") name = D3d11Adapter(renderer);
  // Wine's Direct3D reports an adapter it makes up from the host's OpenGL renderer, which
  // names no software rasterizer: the host's own name tells.
  if (rendererName.rfind("direct3d", 0) == 0 && UnderWine()) name += " / " + OpenGlRenderer();
  return name;
}

}  // namespace qd
