// Side PDF panel benchmark in the real window: a 500-page text PDF made on the spot is imported
// and shown; times to the first page drawn and to the last page drawn after scrolling to the end,
// and the PSS of the application's processes once settled. Then a 50 MB file: the shell's read
// alone beside the read with the page's decoding. Run after a build, under a display:
//   xvfb-run -a -s "-screen 0 1920x1200x24" node tests/benchmarks/pdf_panel.mjs
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { textPdf } from "../e2e/fixtures/pdfs.mjs";
import { openApp, sleep, temporaryHome } from "../e2e/webdriver.mjs";
import { pssKiB } from "./processMemory.mjs";

const settleMs = 3000;

// The application's own process: the one test executable whose HOME is this session's.
function applicationPid(home) {
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const command = readFileSync(`/proc/${entry}/cmdline`, "utf8");
      const environment = readFileSync(`/proc/${entry}/environ`, "utf8").split("\0");
      if (command.includes("tessivar-harness") && environment.includes(`HOME=${home}`))
        return Number(entry);
    } catch {
      // gone, or not ours to read
    }
  }
  throw new Error("the application's process was not found");
}

const folder = mkdtempSync(join(tmpdir(), "tessivar-bench-"));
const answer = join(folder, "answer.json");
const home = temporaryHome();
const app = await openApp(home.home, { args: ["--dialog-answer-file", `open=${answer}`] });
try {
  const dossier = join(folder, "dossier.pdf");
  writeFileSync(dossier, textPdf(500));
  writeFileSync(answer, JSON.stringify(dossier));
  const drawn = (page) =>
    `const canvas = document.querySelector('[data-page-slot="${page}"] canvas');
     return canvas && canvas.width > 0 && canvas.style.visibility !== "hidden" ? performance.now() : null;`;
  const clicked = await app.run(`
    [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === "Import PDF / DOCX").click();
    return performance.now();`);
  const firstPage = (await app.waitFor(drawn(1), 60000)) - clicked;
  const scrolled = await app.run(`
    const area = document.querySelector(".react-pdf__Document").parentElement;
    area.scrollTop = area.scrollHeight;
    return performance.now();`);
  const lastPage = (await app.waitFor(drawn(500), 60000)) - scrolled;
  await sleep(settleMs);
  const pss = pssKiB(applicationPid(home.home));

  const big = join(home.home, "Library/Application Support/tessivar/uploads/big.pdf");
  writeFileSync(big, Buffer.alloc(50 * 1024 * 1024, "%PDF-1.4 "));
  const timed = await app.run(`
    const bridge = window.__SHELL_BRIDGE__;
    const path = ${JSON.stringify(big)};
    let started = performance.now();
    const text = await bridge.invoke("read_local_pdf_base64", { path });
    const read = performance.now() - started;
    started = performance.now();
    const bytes = Uint8Array.fromBase64 ? Uint8Array.fromBase64(text) : null;
    const native = performance.now() - started;
    started = performance.now();
    const binary = atob(text);
    const loop = new Uint8Array(binary.length);
    for (let at = 0; at < binary.length; at += 1) loop[at] = binary.charCodeAt(at);
    const fallback = performance.now() - started;
    return { read, native: bytes ? native : null, fallback, size: loop.length };`);

  console.log(`500-page PDF: first page drawn ${firstPage.toFixed(0)} ms after the import click`);
  console.log(`last page drawn ${lastPage.toFixed(0)} ms after scrolling to the end`);
  console.log(`PSS of the application's processes, settled: ${(pss / 1024).toFixed(1)} MiB`);
  console.log(
    `50 MB file: read through the shell ${timed.read.toFixed(0)} ms; decoding ` +
      `${timed.native === null ? "(no native decoder)" : `native ${timed.native.toFixed(0)} ms`}, ` +
      `atob loop ${timed.fallback.toFixed(0)} ms`,
  );
} finally {
  await app.close();
  home.remove();
  rmSync(folder, { recursive: true, force: true });
}
