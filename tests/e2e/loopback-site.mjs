// A stand-in for one of the program's HTTPS hosts, on this machine only. The host name stays the
// build's own (the page's security policy names it): the application is started with a proxy in its
// environment that tunnels that one host to a local HTTPS server, whose certificate is made at test
// time and trusted for that host only by this test's WebDriver session. Nothing else goes through.

import { execFile } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer as createHttpServer } from "node:http";
import { createServer as createHttpsServer } from "node:https";
import { connect } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { afterCase, useCaseSetup } from "./harness.mjs";

const run = promisify(execFile);

async function testOnlyCertificate(folder, host) {
  const certificateFile = join(folder, "test-only-site-cert.pem");
  const keyFile = join(folder, "test-only-site-key.pem");
  await run("openssl", [
    "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1",
    "-subj", `/CN=${host}`, "-addext", `subjectAltName=DNS:${host}`, "-keyout", keyFile, "-out", certificateFile,
  ]);
  return { certificateFile, key: readFileSync(keyFile), cert: readFileSync(certificateFile) };
}

const listening = (server) =>
  new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server.address().port)));

// Serves `answers` (path → { status, body }) as `host`, to the application's page (any origin may
// read, as the real site allows). Resolves to { capabilities, environment, requests, close() }: what
// routes the application to it, and the paths asked for so far.
export async function startLoopbackSite(host, answers = {}) {
  const folder = mkdtempSync(join(tmpdir(), "fabulanos-site-"));
  const { certificateFile, key, cert } = await testOnlyCertificate(folder, host);
  const requests = [];
  const site = createHttpsServer({ key, cert }, (request, response) => {
    const path = new URL(request.url, `https://${host}`).pathname;
    requests.push(path);
    const reply = answers[path];
    response.writeHead(reply?.status ?? 404, {
      "Content-Type": "application/json",
      "Cache-Control": "no-store",
      "Access-Control-Allow-Origin": "*",
    });
    response.end(reply?.body ?? "");
  });
  const sitePort = await listening(site);

  const tunnels = new Set();
  const proxy = createHttpServer((_, response) => response.writeHead(403).end());
  proxy.on("connect", (request, client) => {
    tunnels.add(client);
    client.on("close", () => tunnels.delete(client));
    if (request.url !== `${host}:443`) {
      client.end("HTTP/1.1 403 Forbidden\r\n\r\n");
      return;
    }
    const tunnel = connect(sitePort, "127.0.0.1", () => {
      client.write("HTTP/1.1 200 Connection Established\r\n\r\n");
      tunnel.pipe(client).pipe(tunnel);
    });
    for (const end of [tunnel, client]) end.on("error", () => [tunnel, client].forEach((side) => side.destroy()));
  });
  const proxyPort = await listening(proxy);

  return {
    capabilities: { "webkitgtk:browserOptions": { certificates: [{ host, certificateFile }] } },
    // The network layer of the web view takes its proxy from the environment.
    environment: { https_proxy: `http://127.0.0.1:${proxyPort}`, no_proxy: "" },
    requests,
    async close() {
      for (const tunnel of tunnels) tunnel.destroy();
      proxy.closeAllConnections();
      site.closeAllConnections();
      await Promise.all([proxy, site].map((server) => new Promise((done) => server.close(done))));
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

// For a case file: the maker's site stands in for the application's starts, its version file
// announcing `version`, and stops once the file's tests are done. Returns the site as it runs
// (its `requests`).
export function useSiteAnnouncing(version) {
  let site;
  useCaseSetup(async ({ siteHost }) => {
    site = await startLoopbackSite(siteHost, { "/versao.json": { status: 200, body: JSON.stringify({ version }) } });
    return site;
  });
  afterCase(() => site?.close());
  return () => site;
}
