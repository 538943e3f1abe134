import { StrictMode } from "react";
import { createRoot } from "react-dom/client";

// Until the shell is in place the root shows that the application is starting.
createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <p>Fabulanos está iniciando…</p>
  </StrictMode>,
);
