// Node has neither navigator nor window: SDL asks the one for game pads and
// listens on the other for pads plugged in. Under node the tools see a
// browser with no pads, where none is ever plugged in.
if (typeof navigator === 'undefined') globalThis.navigator = { getGamepads: () => [] };
if (typeof window === 'undefined') {
  globalThis.window = { addEventListener() {}, removeEventListener() {} };
}
