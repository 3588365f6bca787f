// The rules of D3DXCreateTextureFromFileExA, D3DXSaveSurfaceToFileA and
// the font's DrawTextA that both builds keep, each as a row of cases, run by both builds' D3DX:
// natively against the Linux stand-in (a GoogleTest suite) and under Wine against the Windows
// subset (the D3DX probe).
#pragma once

#include <windows.h>
#include <d3d8.h>
#include <d3dx8.h>

#include <string>

namespace d3dxcontract {

// What the device under test can make, as each build finds it out.
struct SDevice {
    IDirect3D8* d3d;
    IDirect3DDevice8* device;
    D3DFORMAT adapterFormat;
    bool powerOfTwoOnly;  // D3DPTEXTURECAPS_POW2
    UINT maxSide;         // the caps' MaxTextureWidth and MaxTextureHeight
};

// Called once for every check that does not hold.
using FailureReport = void (*)(const std::string& check, const std::string& detail);

// Each writes its files in the working directory and runs every case.
void RunTextureContract(const SDevice& device, FailureReport fail);
// On the device's render target, which must be lockable.
void RunSaveSurfaceContract(IDirect3DDevice8* device, FailureReport fail);
void RunFontContract(IDirect3DDevice8* device, FailureReport fail);

}  // namespace d3dxcontract
