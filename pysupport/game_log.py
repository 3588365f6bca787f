"""What the game writes to its log, DEBUG.TXT, as it starts."""

# Start-up's lines after the display mode's: device, font with its empty
# line, textures, then the pads and the keyboard, which the first frame sets
# up in that order.
LOG_AFTER_DISPLAY_MODE = [
    "CDx8App::InitD3D CreateDevice Succeeded. Use D3DDEVTYPE_HAL/"
    "D3DCREATE_HARDWARE_VERTEXPROCESSING",
    "CDx8App::InitD3D CheckDeviceFormat Succeeded. Can Use RenderTarget.",
    "CreateFont正常成功。", "",
    "CDx8Draw::CreateTexture Succeeded. / texfile bmp/map1.bmp",
    "CDx8Draw::CreateTexture Succeeded. / texfile bmp/map0.bmp",
    "CDx8Draw::CreateTexture Succeeded. / texfile bmp/player.bmp",
    "DirectInput8ゲームパッド初期化終了。", "",
    "DirectInput8キーボード初期化完了。", ""]
