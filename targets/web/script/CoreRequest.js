// Inlined into the page's head (Page.cmake), so that it runs before the body is read: where the
// core must come over the network, asks for the WebAssembly core beside the page, which needs
// nothing more for its first frame, so that a tap as soon as the form shows waits for that one
// download. The page's script (Page.js) takes the response once the first frame is drawn, and the
// core's script from the preload. A page that the service worker controls has the core on the
// device and asks for it only then, so that the answers take nothing from the first frame. Where
// the browser runs no WebAssembly or the page comes from a file, the JavaScript-only core is
// fetched later instead.
const wasm = typeof WebAssembly === 'object' && location.protocol !== 'file:';
/** @type {Promise<Response> | null} */
let wasmRequest = null;
if (wasm && !navigator.serviceWorker?.controller) {
  wasmRequest = fetch('@STATCALC_CORE_WASM@');
  // A failure is told when the page takes the response.
  wasmRequest.catch(() => {});
  const preload = document.createElement('link');
  preload.rel = 'preload';
  preload.as = 'script';
  preload.href = '@STATCALC_CORE_SCRIPT@';
  document.head.append(preload);
}
