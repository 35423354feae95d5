// Runs one Qt Test suite of the browser build in headless Chromium, passing its output on and
// exiting with its status. ctest calls it as the build's emulator:
//   node QtTestInBrowser.mjs <suite>.js [Qt Test arguments...]
import { basename, dirname } from 'node:path';
import { openBrowser, serveFolder, waitFor } from './Browser.mjs';

const [suite, ...testArguments] = process.argv.slice(2);
// The suite is an emscripten program that runs its main as soon as it is loaded; this page hands
// it its arguments and takes its output and exit status.
const harness = `<!doctype html>
<meta charset="utf-8">
<script>
  var Module = {
    arguments: ${JSON.stringify(testArguments)},
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    quit: (status) => { window.suiteStatus = status; },
    onAbort: (what) => { console.error('aborted: ' + what); window.suiteStatus = 134; },
  };
</script>
<script src="${basename(suite)}"></script>`;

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
