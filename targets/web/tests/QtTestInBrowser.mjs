// Runs one Qt Test suite of the browser build in headless Chromium, passing its output on and
// exiting with its status. ctest calls it as the build's emulator:
//   node QtTestInBrowser.mjs <suite>.js [Qt Test arguments...]
import { basename, dirname } from 'node:path';
import { openBrowser, serveFolder, waitFor } from './Browser.mjs';

const [suite, ...testArguments] = process.argv.slice(2);
// The suite is an emscripten program that Qt names <suite>_entry. This page starts it, runs its
// main with the arguments (callMain returns main's status, as Qt's own loader uses it) and takes
// its output.
const script = basename(suite);
const harness = `<!doctype html>
<meta charset="utf-8">
<script src="${script}"></script>
<script>
  window.${script.replace(/\.js$/, '').replace(/[^A-Za-z0-9_]/g, '_')}_entry({
    noInitialRun: true,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onAbort: (what) => { console.error('aborted: ' + what); window.suiteStatus = 134; },
  }).then((instance) => {
    window.suiteStatus = instance.callMain(${JSON.stringify(testArguments)});
  }).catch((error) => { console.error(String(error)); window.suiteStatus ??= 1; });
</script>`;

const server = await serveFolder(dirname(suite), { '/harness.html': harness });
const page = await openBrowser();
let status = 1;
try {
    page.on('Runtime.consoleAPICalled', ({ type, args }) => {
        const line = args.map((argument) => argument.value ?? argument.description).join(' ');
        (type === 'error' ? process.stderr : process.stdout).write(line + '\n');
    });
    page.on('Runtime.exceptionThrown', ({ exceptionDetails }) => {
        console.error('exception in the page:',
            exceptionDetails.exception?.description ?? exceptionDetails.text);
    });
    await page.send('Page.navigate', { url: `${server.url}/harness.html` });
    await waitFor(page, 'window.suiteStatus !== undefined', 'the suite to end', 300000);
    status = await page.evaluate('window.suiteStatus');
} catch (error) {
    console.error(String(error));
    console.error(page.stderr());
} finally {
    await page.close();
    server.close();
}
process.exit(status);
